#include "gui/app/MainToolBar.h"

#include <QToolButton>

#include "gui/app/AppIcon.h"
#include "gui/app/Hints.h"

namespace {

QToolButton* button(QToolBar* bar, const char* name, const QString& hint, const char* icon)
{
    auto* b = Hints::named<QToolButton>(bar, name);
    b->setIcon(AppIcon::picture(icon));
    b->setFixedSize(27, 26);
    Hints::set(b, hint);
    b->setAccessibleName(hint); // it shows only a picture
    b->setEnabled(false);       // the clipboard and the history enable them
    bar->addWidget(b);
    return b;
}

} // namespace

MainToolBar::MainToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    ToolButtonCut =
        button(this, "ToolButtonCut", QStringLiteral("Wycina zaznaczony element do pamięci"), "cut");
    ToolButtonCopy =
        button(this, "ToolButtonCopy", QStringLiteral("Kopiuje zaznaczony element do pamięci"), "copy");
    ToolButtonPaste =
        button(this, "ToolButtonPaste", QStringLiteral("Wkleja z pamięci do zaznaczonego elementu"), "paste");
    addSeparator();
    ToolButtonUndo = button(this, "ToolButtonUndo", QStringLiteral("Cofa zmianę"), "undo");
    ToolButtonRedo = button(this, "ToolButtonRedo", QStringLiteral("Ponawia cofniętą zmianę"), "redo");
}
