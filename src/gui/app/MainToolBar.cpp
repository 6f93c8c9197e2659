#include "app/MainToolBar.h"

#include <QStyle>
#include <QToolButton>

#include "app/Hints.h"

namespace {

QToolButton* button(QToolBar* bar, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = Hints::named<QToolButton>(bar, name);
    b->setIcon(bar->style()->standardIcon(icon));
    b->setFixedSize(27, 26);
    Hints::set(b, hint);
    b->setEnabled(false); // the clipboard and the history enable them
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
    ToolButtonCut = button(this, "ToolButtonCut", QStringLiteral("Wycina zaznaczony element do pamięci"),
                           QStyle::SP_DialogDiscardButton);
    ToolButtonCopy = button(this, "ToolButtonCopy", QStringLiteral("Kopiuje zaznaczony element do pamięci"),
                            QStyle::SP_FileDialogNewFolder);
    ToolButtonPaste = button(this, "ToolButtonPaste", QStringLiteral("Wkleja z pamięci do zaznaczonego elementu"),
                             QStyle::SP_DialogApplyButton);
    addSeparator();
    ToolButtonUndo = button(this, "ToolButtonUndo", QStringLiteral("Cofa zmianę"), QStyle::SP_ArrowBack);
    ToolButtonRedo = button(this, "ToolButtonRedo", QStringLiteral("Ponawia cofniętą zmianę"), QStyle::SP_ArrowForward);
}
