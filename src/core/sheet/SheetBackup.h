#pragma once

#include <QDateTime>
#include <QString>

class SettingsSheet;

// Keeps a settings file of every whole read from a receiver in a folder of
// its own: "<yyyy-MM-dd_HH-mm-ss>_<identifier>.qel" (a counter after the
// time when that second already has a backup of the name), and only the
// newest `keep` of them. It never overwrites a file and never deletes one it
// did not name.
class SheetBackup
{
public:
    static constexpr int DefaultKeep = 100;
    // Cut to this many characters in the file name.
    static constexpr int MaxIdentifierLength = 60;

    explicit SheetBackup(const QString& folder = defaultFolder(), int keep = DefaultKeep);

    // "Brenik System/Corvald/backups" in the user's data folder
    // ($XDG_DATA_HOME, else ~/.local/share; %APPDATA% on Windows).
    static QString defaultFolder();
    // The identifier as it may stand in a file name on every platform: no
    // path separators, no characters Windows refuses, no control
    // characters, no leading dot, trimmed, at most MaxIdentifierLength
    // characters; "bez-nazwy" when nothing is left.
    static QString safeIdentifier(const QString& identifier);
    // The backup's file name; counter 1 is the first of its second and
    // carries no number.
    static QString fileName(const QDateTime& when, const QString& identifier, int counter = 1);

    // Writes the sheet as a settings file, then removes the oldest backups
    // beyond keep. False, with errorString(), when the folder cannot be made
    // or the file cannot be written; nothing half-written is left behind.
    bool write(const SettingsSheet& sheet, const QDateTime& when);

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
