/*
 * Builds a fixed tool bar whose buttons carry the edit actions of MainMenus instead of commands of
 * their own. The constructor passes each action to button(), which first dresses the action with
 * icon and hint and then ties a new button to it. The menus must therefore be built before the
 * tool bar.
 */
#include "gui/app/MainToolBar.h"

#include <QToolButton>

#include "gui/app/MainMenus.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/Hints.h"

namespace {

QToolButton* button(QToolBar* bar, const char* name, QAction* command, const QString& hint, const char* icon)
{
    // The hint belongs to the command, so the menu item shows it too.
    command->setIcon(AppIcon::picture(icon));
    Hints::set(command, hint);
    auto* b = Hints::named<QToolButton>(bar, name);
    // A click now triggers the command, and the button follows the action's icon and enabled
    // state.
    b->setDefaultAction(command);
    b->setFixedSize(27, 26);
    b->setAccessibleName(Hints::shortPart(hint)); // it shows only a picture
    bar->addWidget(b);
    return b;
}

} // namespace

MainToolBar::MainToolBar(const MainMenus& menus, QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    ToolButtonCut = button(this, "ToolButtonCut", menus.MainMenuCut,
                           QStringLiteral("Wycina zaznaczony element do pamięci"), "cut");
    ToolButtonCopy = button(this, "ToolButtonCopy", menus.MainMenuCopy,
                            QStringLiteral("Kopiuje zaznaczony element do pamięci"), "copy");
    ToolButtonPaste = button(this, "ToolButtonPaste", menus.MainMenuPaste,
                             QStringLiteral("Wkleja z pamięci do zaznaczonego elementu"), "paste");
    addSeparator();
    ToolButtonUndo = button(this, "ToolButtonUndo", menus.MenuUndo, QStringLiteral("Cofa zmianę"), "undo");
    ToolButtonRedo =
        button(this, "ToolButtonRedo", menus.MenuRedo, QStringLiteral("Ponawia cofniętą zmianę"), "redo");
}
