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

} // namespace CommandButton
