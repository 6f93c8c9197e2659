#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Finds the files a search scores, in the walk's order: every entry of the
// list in turn (a missing one skipped, a file taken whatever its name, a
// folder walked). A folder's entries come in name order, files and folders
// as one listing, and a folder is walked where it is met (depth first).
// Only regular files named *.qel (any case; "x.qel.bak" is not) are taken
// from walked folders; folders whose name begins with '.' are not walked,
// and a folder that cannot be listed is passed over. Each real folder is
// walked once, so a link back into the tree cannot make the walk endless.
class FolderWalk
{
public:
    // folder is called for each folder as its walk starts; cancelled is
    // looked at between folders.
    FolderWalk(const std::atomic<bool>& cancelled, std::function<void(const QString& folder)> folder = {});

    // False when cancelled (files then incomplete).
    bool collect(const QStringList& entries, QStringList* files);

    // The name (no folder) ends in ".qel", in any letter case.
    static bool isSettingsFileName(const QString& name);

private:
    void walk(const QString& root, QStringList* files);

    const std::atomic<bool>& m_cancelled;
    std::function<void(const QString&)> m_folder;
    QSet<QString> m_walked; // canonical paths
};
