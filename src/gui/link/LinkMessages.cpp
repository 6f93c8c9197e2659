/*
 * Shows the receiver controls' message boxes: error and ShowNoCommunication both end in ask, which
 * passes the box to the current Dialogs object and returns its answer.
 */
#include "gui/link/LinkMessages.h"

#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/ProgramName.h"

namespace LinkMessages {

int ask(QWidget* parent, const QString& text, unsigned flags)
{
    return Dialogs::current().messageBox(parent, text, programName(), flags);
}

void error(QWidget* parent, const QString& text)
{
    ask(parent, text, Mb::Ok | Mb::IconError);
}

void ShowNoCommunication(QWidget* parent)
{
    error(parent, Texts::text(148));
}

} // namespace LinkMessages
