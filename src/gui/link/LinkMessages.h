#pragma once

#include <QString>

class QWidget;

// The receiver controls' messages, all captioned with the program's name.
namespace LinkMessages {

int ask(QWidget* parent, const QString& text, unsigned flags);
void error(QWidget* parent, const QString& text);
// A request to the receiver could not be sent.
void ShowNoCommunication(QWidget* parent);

} // namespace LinkMessages
