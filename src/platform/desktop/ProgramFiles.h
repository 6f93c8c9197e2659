#pragma once

#include <QString>

// Where the program's own files are. A build tree (or a program unpacked into
// one folder) keeps them beside the executable: the *.lng files, manual/ and
// the sound module. An installed program (bin/ beside share/corvald) keeps
// them in share/corvald/languages, share/corvald/manual and lib/corvald.
// One rule for all three, so they are never found in different places.
namespace ProgramFiles {

enum class Kind
{
    Languages,
    Manual,
    Modules
};

// The folder of kind for the program in programFolder (the executable's).
QString folder(Kind kind, const QString& programFolder);
// The same for the running program.
QString folder(Kind kind);
// Whether the program in programFolder is an installed one.
bool installed(const QString& programFolder);

} // namespace ProgramFiles
