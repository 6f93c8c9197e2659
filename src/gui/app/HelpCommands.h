#pragma once

#include <QObject>
#include <QString>

class QWidget;
class SettingsFile;

// The help menu: the PDF manuals beside the program and the maker's update
// page. Both are handed to the desktop through the Shell seam.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // The settings key of the update web server's address.
    static QString serverSection() { return QStringLiteral("Aktualizacje"); }
    static QString serverKey() { return QStringLiteral("Serwer"); }

    // languageName: the current language, read whenever a manual is opened.
    HelpCommands(const SettingsFile& settings, const QString& languageName, QWidget* parent);

    // "manual/<topic>_<language>.pdf" or "manual/<topic>.pdf" in the program's
    // folder; a missing file or a refusal of the desktop is reported.
    void OpenManual(const QString& topic, bool perLanguage);
    QString manualPath(const QString& topic, bool perLanguage) const;

    void MainMenuHelpSoftClick() { OpenManual(QStringLiteral("software"), true); }
    void MainMenuHelpRecieverClick() { OpenManual(QStringLiteral("hardware"), true); }
    void MainMenuHelpRecieverSorrelClick() { OpenManual(QStringLiteral("sorrel808"), true); }
    void MainMenuHelpInterfaceClick() { OpenManual(QStringLiteral("interface"), false); }
    void MainMenuHelpCloneClick() { OpenManual(QStringLiteral("clonetool"), false); }

    // Opens "<server>/update?corvusb=<a>.<b>.<c>.<d> " with the program's version.
    void MainMenuUpdateClick();
    // Empty when no server is set or the version cannot be read.
    static QString updateAddress(const QString& server, const QString& version);
    QString server() const;

private:
    const SettingsFile& m_settings;
    const QString& m_languageName;
    QWidget* m_parent;
};
