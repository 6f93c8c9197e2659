#pragma once

#include <QString>
#include <QStringList>

// The folders and files the search walks, kept so that no entry lies below
// another: a folder already covers everything under it. Paths compare as the
// file system names them: case-sensitively on Linux (where "/dane" and
// "/Dane" are two folders), without regard to case on Windows.
class FolderList
{
public:
    enum class Outcome
    {
        Added,
        // Added, and the entries below it (AddResult::removed) left the list.
        AddedRemovedNested,
        AlreadyListed,
        // Not added: it lies below a listed folder (AddResult::folder).
        BelowListed,
        // An empty path: nothing to add.
        Ignored,
    };

    struct AddResult
    {
        Outcome outcome = Outcome::Ignored;
        QString folder;
        QStringList removed;
    };

    static Qt::CaseSensitivity pathCase();
    // Whether path lies inside folder or in one of its subfolders: it begins
    // with the folder's path and a separator (or directly, when the folder's
    // path already ends with one, as a root does).
    static bool isBelow(const QString& path, const QString& folder);

    AddResult add(const QString& path);
    bool remove(const QString& path);
    void clear() { m_paths.clear(); }

    // In the order they were added.
    const QStringList& paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

private:
    QStringList m_paths;
};
