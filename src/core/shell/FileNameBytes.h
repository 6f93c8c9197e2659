#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// File names whose bytes are not valid UTF-8 (made on another system, or by
// hand): Qt turns each such byte into U+FFFD, and the path it gives back then
// names no file. These say which entry it was, with the bytes escaped, so
// that such a file is named rather than passed over or called missing.
// Windows names are UTF-16 and never need this.
namespace FileNameBytes {

// The name's text with every byte that is not part of valid UTF-8 written as
// \xNN (upper-case hex).
QString escaped(QByteArrayView name);

struct Entry
{
    QString decoded; // as Qt lists it, with U+FFFD
    QString escaped; // as escaped() writes it
    bool folder = false;
};

// The entries of folder whose names are not valid UTF-8.
std::vector<Entry> undecodedEntries(const QString& folder);

// For a path that names nothing and holds U+FFFD: the same path with its
// last part written by escaped(), when its folder holds an entry of that
// text that is not valid UTF-8; empty otherwise.
QString undecodedPath(const QString& path);

} // namespace FileNameBytes
