#pragma once

#include <QDateTime>
#include <QString>

class SettingsSheet;

// Keeps a settings file of every whole read from a receiver in a folder of
// its own: "<yyyy-MM-dd_HH-mm-ss>[-n][+v<version>]_<identifier>.qel" (a
// counter after the time when that second already has a backup of the name;
// the receiver's version, "2.7" or "2.7-MULTI", when it is known: a settings
// file has no place for it), and only the newest `keep` of them. It never overwrites a file and never deletes
// one it did not name.
class SheetBackup
{
public:
    static constexpr int DefaultKeep = 100;
    // Cut to this many characters in the file name.
    static constexpr int MaxIdentifierLength = 60;
    static constexpr int MaxVersionLength = 16;

    explicit SheetBackup(const QString& folder = defaultFolder(), int keep = DefaultKeep);

    // "Brenik System/Corvald/backups" in the user's data folder
    // ($XDG_DATA_HOME, else ~/.local/share; %APPDATA% on Windows).
    static QString defaultFolder();
    // The identifier as it may stand in a file name on every platform: no
    // path separators, no characters Windows refuses, no control
    // characters, no leading dot, trimmed, at most MaxIdentifierLength
    // characters; "bez-nazwy" when nothing is left.
    static QString safeIdentifier(const QString& identifier);
    // The version as the name carries it: digits, letters, '.' and '-', at
    // most MaxVersionLength; empty when it holds anything else.
    static QString safeVersion(const QString& version);
    // The backup's file name; counter 1 is the first of its second and
    // carries no number; an empty version is left out.
    static QString fileName(const QDateTime& when, const QString& identifier, int counter = 1,
                            const QString& version = {});
    // What a backup's name tells, for names this class gives (else false).
    struct NameParts
    {
        QDateTime when;
        int counter = 1;
        QString version;
        QString identifier; // as made safe for the name
    };
    static bool parseFileName(const QString& name, NameParts* parts);

    // Writes the sheet as a settings file, then removes the oldest backups
    // beyond keep. False, with errorString(), when the folder cannot be made
    // or the file cannot be written; nothing half-written is left behind.
    // version: the receiver's, for the name (empty when not known).
    bool write(const SettingsSheet& sheet, const QDateTime& when, const QString& version = {});

    QString folder() const { return m_folder; }
    int keep() const { return m_keep; }
    // The file last written; empty before the first success.
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    void prune();

    QString m_folder;
    int m_keep;
    QString m_path;
    QString m_error;
};
