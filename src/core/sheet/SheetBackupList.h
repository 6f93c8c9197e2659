#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The backups of whole reads in their folder (SheetBackup names them), newest
// first, each read to tell its identifier and number of remotes. Only plain
// files with a backup's name count; one that cannot be read is left out with
// a note, and at most MaxListed are listed (the writer keeps fewer).
class SheetBackupList
{
public:
    static constexpr int MaxListed = 500;
    // A backup is a settings file of about 26 KB; anything much larger is not one.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    struct Entry
    {
        QString path;
        QDateTime when;
        int counter = 1;    // the n-th backup of its second
        QString version;    // "2.7", "2.7-MULTI"; empty when the name does not say
        QString identifier; // as the file holds it
        int remotes = 0;
    };

    explicit SheetBackupList(const QString& folder);

    // Lists the folder anew. A folder that does not exist yet lists nothing
    // and is no error; one that cannot be read gives false and errorString().
    bool refresh();

    const QString& folder() const { return m_folder; }
    const QList<Entry>& entries() const { return m_entries; }
    // "name: why" for each backup left out because it could not be read.
    const QStringList& problems() const { return m_problems; }
    // More backups than MaxListed: the oldest are not listed.
    bool truncated() const { return m_truncated; }
    QString errorString() const { return m_error; }

private:
    QString m_folder;
    QList<Entry> m_entries;
    QStringList m_problems;
    bool m_truncated = false;
    QString m_error;
};
