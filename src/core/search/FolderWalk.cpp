#include "core/search/FolderWalk.h"

#include <QDirIterator>
#include <QFileInfo>

#include "core/shell/FileNameBytes.h"

#include <algorithm>
#include <vector>

namespace {

// A name in a listing, or a path waiting on the walk's stack.
struct Entry
{
    QString name;
    bool folder = false;
    bool undecoded = false; // its name is not valid UTF-8
};

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A folder's regular files and folders (hidden ones too), in name order.
// Special files (pipes, devices) are left out: opening a pipe would wait
// for a writer forever. Qt lists no entry whose name is not valid UTF-8;
// those come in under the text Qt would give them, which names no file:
// the reader then tells each by its bytes, so it is listed as unreadable
// rather than passed over.
std::vector<Entry> listing(const QString& folder)
{
    std::vector<Entry> entries;
    QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.push_back({info.fileName(), info.isDir()});
    }
    for (const FileNameBytes::Entry& e : FileNameBytes::undecodedEntries(folder))
        entries.push_back({e.decoded, e.folder, true});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return QString::compare(a.name, b.name) < 0; });
    return entries;
}

} // namespace

FolderWalk::FolderWalk(const std::atomic<bool>& cancelled, std::function<void(const QString&)> folder)
    : m_cancelled(cancelled), m_folder(std::move(folder))
{
}

bool FolderWalk::isSettingsFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && QStringView(name).sliced(dot + 1).compare(u"qel", Qt::CaseInsensitive) == 0;
}

bool FolderWalk::collect(const QStringList& entries, QStringList* files)
{
    for (const QString& entry : entries) {
        if (m_cancelled.load())
            return false;
        const QFileInfo info(entry);
        if (info.isDir())
            walk(entry, files);
        else if (info.isFile())
            files->append(entry);
        // A missing entry (or a pipe, a device) is passed over.
    }
    return !m_cancelled.load();
}

void FolderWalk::walk(const QString& root, QStringList* files)
{
    // An explicit stack keeps a very deep tree off the call stack. A
    // folder's entries go on in reverse, so they come off in name order and
    // a subfolder is walked where the listing meets it.
    std::vector<Entry> pending{{root, true}};
    while (!pending.empty()) {
        if (m_cancelled.load())
            return;
        const Entry item = std::move(pending.back());
        pending.pop_back();
        if (!item.folder) {
            files->append(item.name);
            continue;
        }
        const QFileInfo info(item.name);
        QString real = info.canonicalFilePath();
        if (real.isEmpty())
            real = info.absoluteFilePath();
        if (m_walked.contains(real))
            continue;
        m_walked.insert(real);
        if (m_folder)
            m_folder(item.name);
        const std::vector<Entry> entries = listing(item.name);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (e->folder ? e->name.startsWith(u'.') : !isSettingsFileName(e->name))
                continue;
            // A folder that cannot be walked under its name is handed on as
            // a file, so the reader names it among the unreadable ones.
            pending.push_back({joined(item.name, e->name), e->folder && !e->undecoded});
        }
    }
}
