#include "gui/link/LinkMessages.h"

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
    error(parent, QStringLiteral("Brak komunikacji z urządzeniem ORV."));
}

} // namespace LinkMessages
