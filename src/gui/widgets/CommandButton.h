#pragma once

#include <QAbstractButton>
#include <QAction>

// A push button that stands for a command: clicking it triggers the command,
// and it is usable exactly when the command is.
namespace CommandButton {

inline void bind(QAbstractButton* button, QAction* command)
{
    button->setEnabled(command->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, command, [command] { command->trigger(); });
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
}

// A new command for the button, bound to it: the button's caption, hint,
// picture and state, its object name name.
inline QAction* commandFor(QAbstractButton* button, const char* name)
{
    auto* a = new QAction(button->icon(), button->text(), button->parentWidget());
    a->setObjectName(QLatin1String(name));
    a->setToolTip(button->toolTip());
    a->setStatusTip(button->statusTip());
    a->setEnabled(button->isEnabled());
    bind(button, a);
    return a;
}

} // namespace CommandButton
