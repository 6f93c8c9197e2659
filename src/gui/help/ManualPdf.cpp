#include "gui/help/ManualPdf.h"

#include <QFileInfo>

#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "platform/desktop/Shell.h"

namespace ManualPdf {

bool open(QWidget* parent, const QString& path, int missingText)
{
    // A desktop handler may accept a missing file and fail later out of
    // sight, so a missing file counts as a failure here.
    int text = missingText;
    if (QFileInfo(path).isFile()) {
        if (Shell::current().openFile(path))
            return true;
        text = 629; // the file is there: nothing opens it
    }
    Dialogs::current().messageBox(parent, Texts::text(text) + path, Texts::text(385), Mb::Ok | Mb::IconError);
    return false;
}

} // namespace ManualPdf
