/*
 * Lists the backups of a folder, newest first, with what their names and contents tell. refresh()
 * starts from empty results, picks files by name, sorts and cuts the list, and only then reads
 * each file through a QelFileReader. A file that cannot be read becomes a line in m_problems and
 * does not stop the others; only an unreadable folder makes refresh() fail.
 */
#include "core/sheet/SheetBackupList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "core/language/Texts.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetBackup.h"

SheetBackupList::SheetBackupList(const QString& folder) : m_folder(folder) {}

bool SheetBackupList::refresh()
{
    m_entries.clear();
    m_problems.clear();
    m_truncated = false;
    m_error.clear();
    const QDir folder(m_folder);
    // A folder not yet made means no backups so far, which is an empty list and not an error.
    if (!folder.exists())
        return true;
    if (!QFileInfo(m_folder).isReadable()) {
        m_error = Texts::format(532, qUtf8Printable(QDir::toNativeSeparators(m_folder)));
        return false;
    }
    // Named first, read after: only the newest MaxListed are opened.
    QList<Entry> named;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& file : files) {
        SheetBackup::NameParts parts;
        if (!SheetBackup::parseFileName(file.fileName(), &parts))
            continue;
        Entry entry;
        entry.path = file.absoluteFilePath();
        entry.when = parts.when;
        entry.counter = parts.counter;
        entry.version = parts.version;
        entry.identifier = parts.identifier;
        named.append(entry);
    }
    std::sort(named.begin(), named.end(), [](const Entry& a, const Entry& b) {
        if (a.when != b.when)
            return a.when > b.when;
        if (a.counter != b.counter)
            return a.counter > b.counter;
        return a.path > b.path;
    });
    // The list is already sorted, so the cut drops the oldest.
    if (named.size() > MaxListed) {
        m_truncated = true;
        named.resize(MaxListed);
    }

    // One reader and one sheet serve all files. The reader clears the remote slots beyond those it
    // read, so countOccupied() below counts nothing from the file before.
    QelFileReader reader;
    auto sheet = std::make_unique<SettingsSheet>();
    for (Entry& entry : named) {
        const QString name = QFileInfo(entry.path).fileName();
        QFile file(entry.path);
        if (file.size() > MaxFileBytes) {
            m_problems.append(name + QStringLiteral(": ") + Texts::text(533));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            m_problems.append(name + QStringLiteral(": ") + file.errorString());
            continue;
        }
        // Asks for one byte over the limit, so a file that grew after the size check is noticed
        // without reading all of it.
        const QByteArray bytes = file.read(MaxFileBytes + 1);
        if (bytes.size() > MaxFileBytes) {
            m_problems.append(name + QStringLiteral(": ") + Texts::text(533));
            continue;
        }
        if (!reader.readData(bytes, entry.path, *sheet)) {
            // The reader's first line says what is wrong; its last names the file.
            m_problems.append(name + QStringLiteral(": ") + reader.errorString().section(u'\r', 0, 0));
            continue;
        }
        // The name holds only a cleaned and shortened identifier; the one stored in the file
        // replaces it.
        entry.identifier = sheet->Identifier.toString();
        entry.remotes = sheet->countOccupied();
        m_entries.append(entry);
    }
    return true;
}
