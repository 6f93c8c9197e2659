#pragma once

#include <QObject>
#include <QString>

class QWidget;
class SettingsFile;
class THelpForm;

// The help menu: the program's own manual in the help window (its PDF when
// the window has no manual to show), the maker's hardware manuals and the
// update page handed to the desktop through the Shell seam. The maker's
// manuals are not shipped: the user puts them in the "manual" folder beside
// config.txt (or an administrator in the program's manual folder).
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // languageName: the current language, read whenever a manual is opened.
    HelpCommands(const SettingsFile& settings, const QString& languageName, QWidget* parent);

    enum class Source
    {
        Program, // shipped with the program
        Maker    // the hardware maker's, added by the user
    };

    // "<topic>_<language>.pdf" or "<topic>.pdf": the program's own from its
    // manual folder; the maker's from the user's manual folder, else the
    // program's. A missing file is reported with the path where it belongs,
    // a file the desktop has no program for with its path.
    void OpenManual(const QString& topic, bool perLanguage, Source source);
    QString manualPath(const QString& topic, bool perLanguage, Source source) const;
    // The "manual" folder beside config.txt.
    QString userManualFolder() const;
    // The program's own manual as the help window reads it, in the current language.
    QString manualText() const;

    // The window F1 shows the manual in.
    void setHelpForm(THelpForm* help) { m_helpForm = help; }
    void MainMenuHelpSoftClick();
    void MainMenuHelpRecieverClick() { OpenManual(QStringLiteral("hardware"), true, Source::Maker); }
    void MainMenuHelpRecieverSorrelClick() { OpenManual(QStringLiteral("sorrel808"), true, Source::Maker); }
    void MainMenuHelpInterfaceClick() { OpenManual(QStringLiteral("interface"), false, Source::Maker); }
    void MainMenuHelpCloneClick() { OpenManual(QStringLiteral("clonetool"), false, Source::Maker); }

    // With an update server set, opens "<server>/update?corvusb=<a>.<b>.<c>.<d> "
    // with the program's version; without one, the project's release page.
    void MainMenuUpdateClick();
    // Empty when no server is set or the version cannot be read.
    static QString updateAddress(const QString& server, const QString& version);
    static QString releasePage() { return QStringLiteral(CORVALD_RELEASES_URL); }
    QString server() const;

private:
    const SettingsFile& m_settings;
    const QString& m_languageName;
    QWidget* m_parent;
    THelpForm* m_helpForm = nullptr;
};
