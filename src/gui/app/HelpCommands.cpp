/*
 * Resolves a help command to the help window, a PDF or a web address. Manual commands build a file
 * name from topic and language, choose a folder by who supplies the manual, and pass the path on
 * to be opened. The update command uses the configured server, or the release page when none is
 * set.
 */
#include "gui/app/HelpCommands.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/help/ManualPdf.h"
#include "gui/help/THelpForm.h"
#include "platform/desktop/ProgramFiles.h"
#include "platform/desktop/Shell.h"

HelpCommands::HelpCommands(const SettingsFile& settings, const QString& languageName, QWidget* parent)
    : QObject(parent), m_settings(settings), m_languageName(languageName), m_parent(parent)
{
    setObjectName(QStringLiteral("HelpCommands"));
}

QString HelpCommands::userManualFolder() const
{
    return QFileInfo(m_settings.path()).absolutePath() + QStringLiteral("/manual");
}

QString HelpCommands::manualPath(const QString& topic, bool perLanguage, Source source) const
{
    const QString name = perLanguage ? QStringLiteral("%1_%2.pdf").arg(topic, m_languageName)
                                     : QStringLiteral("%1.pdf").arg(topic);
    const QString program = ProgramFiles::folder(ProgramFiles::Kind::Manual) + u'/' + name;
    if (source == Source::Program)
        return program;
    const QString user = userManualFolder() + u'/' + name;
    // The user's copy wins when it exists, and the program's is used only when it alone exists.
    // With neither, the user's path is returned, so the missing-file message points to the folder
    // where the user can add one.
    return QFileInfo(user).isFile() || !QFileInfo(program).isFile() ? user : program;
}

void HelpCommands::OpenManual(const QString& topic, bool perLanguage, Source source)
{
    const QString path = manualPath(topic, perLanguage, source);
    // The maker's manuals are not shipped: say where the user puts one.
    const int missing = source == Source::Maker && !QFileInfo::exists(path) ? 530 : 384;
    ManualPdf::open(m_parent, path, missing);
}

QString HelpCommands::manualText() const
{
    // Built anew on each call because m_languageName is a reference: after a language change the
    // next call names the new file.
    return ProgramFiles::folder(ProgramFiles::Kind::Manual) +
           QStringLiteral("/software_%1.md").arg(m_languageName);
}

void HelpCommands::MainMenuHelpSoftClick()
{
    const QString topic = QStringLiteral("software");
    // Without its text in this language (an older install, a language of
    // the user's own) the manual is the PDF, as the desktop shows it.
    if (m_helpForm && m_helpForm->showManual(manualText(), manualPath(topic, true, Source::Program)))
        return;
    OpenManual(topic, true, Source::Program);
}

QString HelpCommands::server() const
{
    return SettingsKeys::UpdateServer.read(m_settings).trimmed();
}

QString HelpCommands::updateAddress(const QString& server, const QString& version)
{
    if (server.isEmpty())
        return {};
    // Major, minor, release, build; parts the version does not give are 0.
    const QStringList parts = version.split(u'.');
    // An empty version still splits into one empty part, so it passes this test and is rejected by
    // toInt below.
    if (parts.isEmpty() || parts.size() > 4)
        return {};
    int numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > 0xFFFF)
            return {};
    }
    QString base = server;
    // Stops a server entered as "host//" from producing "host///update"; the result starts with
    // "host/update".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/update") + QStringLiteral("?corvusb=") +
           QString::asprintf("%d.%d.%d.%d", numbers[0], numbers[1], numbers[2], numbers[3]) + u' ';
}

void HelpCommands::MainMenuUpdateClick()
{
    const QString configured = server();
    const QString address =
        configured.isEmpty() ? releasePage() : updateAddress(configured, QStringLiteral(CORVALD_VERSION));
    // Nothing to open is opened silently, as an unreadable version is.
    if (!address.isEmpty())
        Shell::current().openUrl(QUrl(address));
}
