#include "gui/app/Application.h"

#include <QApplication>

#include <exception>

#include "gui/app/AppIcon.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainForm.h"
#include "gui/dialogs/Dialogs.h"

namespace Application {

int run(QApplication& app)
{
    QApplication::setApplicationName(TMainForm::programName());
    QApplication::setApplicationVersion(QStringLiteral(CORVALD_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("corvald"));
    QApplication::setWindowIcon(AppIcon::icon());
    try {
        FormRegistry forms(StartupArguments::parse(QApplication::arguments()));
        forms.createAll();
        forms.mainForm()->show();
        return app.exec();
    } catch (const std::exception& e) {
        // Nothing should throw; if something does, say so and end.
        Dialogs::current().messageBox(nullptr, QString::fromLocal8Bit(e.what()), TMainForm::programName(),
                                      Mb::Ok | Mb::IconError);
        return 1;
    }
}

} // namespace Application
