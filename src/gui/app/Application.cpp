#include "gui/app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>

#include "gui/app/AppContext.h"
#include "gui/app/FileCommands.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/HandedFiles.h"
#include "gui/app/MainForm.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/AppIcon.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/TerminationSignals.h"

namespace Application {

namespace {

// The program's built-in texts are Polish; Qt's own start in Polish too.
const QString ProgramLocale = QStringLiteral("pl");

QTranslator& qtTranslator()
{
    static QTranslator* translator = new QTranslator(qApp);
    return *translator;
}

} // namespace

bool useQtLanguage(const QString& localeName)
{
    QTranslator& translator = qtTranslator();
    QCoreApplication::removeTranslator(&translator);
    // qtbase holds the standard dialogs, message boxes and edit menus.
    const bool loaded = translator.load(QLocale(localeName), QStringLiteral("qtbase"), QStringLiteral("_"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(&translator);
    return loaded;
}

void prepare()
{
    QApplication::setApplicationName(TMainForm::programName());
    QApplication::setApplicationVersion(QStringLiteral(CORVALD_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("corvald"));
    QApplication::setWindowIcon(AppIcon::icon());
    // Without the translations installed Qt's texts stay English; nothing else changes.
    useQtLanguage(ProgramLocale);
}

int run(QApplication& app)
{
    prepare();
    try {
        const StartupArguments arguments = StartupArguments::parse(QApplication::arguments());
        // One copy per user: a later start hands its file to the running one
        // and ends before it makes a window or reaches for the port.
        SingleInstance instance;
        if (instance.start(arguments.settingsFile) == SingleInstance::Outcome::HandedOver) {
            if (!instance.errorString().isEmpty())
                std::fprintf(stderr, "corvald: %s\n", qUtf8Printable(instance.errorString()));
            return 0;
        }
        // The shared objects first; the windows, made from them, go before them.
        AppContext context;
        FormRegistry forms(context, arguments);
        forms.createAll();
        TMainForm* main = forms.mainForm();
        HandedFiles handed(*main, *main->fileCommands(), context.session());
        QObject::connect(&instance, &SingleInstance::activated, &handed, &HandedFiles::take);
        // The session ending closes the window as its close button does,
        // without questions; a modal window still open ends with the loop.
        TerminationSignals ending;
        QObject::connect(&ending, &TerminationSignals::requested, main, [main] {
            main->closeWithoutQuestions();
            QCoreApplication::exit(0);
        });
        main->show();
        return app.exec();
    } catch (const std::exception& e) {
        // Nothing should throw; if something does, say so and end.
        Dialogs::current().messageBox(nullptr, QString::fromLocal8Bit(e.what()), TMainForm::programName(),
                                      Mb::Ok | Mb::IconError);
        return 1;
    }
}

} // namespace Application
