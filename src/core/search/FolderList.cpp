/*
 * Keeps a list of paths in which no entry covers another. Each add first looks for a listed entry
 * that equals or contains the new path, and only then takes out the entries the new path contains.
 */
#include "core/search/FolderList.h"

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    // Entries stored by older versions use backslashes, the folder tree slashes.
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

} // namespace

Qt::CaseSensitivity FolderList::pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool FolderList::isBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.size() <= folder.size() || !path.startsWith(folder, pathCase()))
        return false;
    // The separator keeps siblings apart: "/dane2" starts with "/dane", but the character at index
    // 5 is '2', so it is not below. The size check above makes that index valid.
    return isSeparator(folder.back()) || isSeparator(path.at(folder.size()));
}

FolderList::AddResult FolderList::add(const QString& path)
{
    AddResult result;
    if (path.isEmpty())
        return result;
    for (const QString& listed : std::as_const(m_paths)) {
        if (listed.compare(path, pathCase()) == 0) {
            result.outcome = Outcome::AlreadyListed;
            result.folder = listed;
            return result;
        }
        if (isBelow(path, listed)) {
            result.outcome = Outcome::BelowListed;
            result.folder = listed;
            return result;
        }
    }
    // Going backwards, takeAt does not shift the entries still to be visited; prepend puts the
    // removed ones back in list order.
    for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
        if (isBelow(m_paths.at(i), path))
            result.removed.prepend(m_paths.takeAt(i));
    }
    m_paths.append(path);
    result.outcome = result.removed.isEmpty() ? Outcome::Added : Outcome::AddedRemovedNested;
    return result;
}

bool FolderList::remove(const QString& path)
{
    return m_paths.removeOne(path);
}
