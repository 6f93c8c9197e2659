#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What orv-sim was asked to be: where its link goes, what its memory holds,
// which receiver it plays and which faults it injects.
struct SimOptions
{
    QString linkPath;   // symlink to the pty slave; empty = none
    QString memoryFile; // 7072 bytes
    QString qelFile;    // a settings file
    std::optional<std::uint32_t> randomSeed;
    int versionMajor = 2;
    int versionMinor = 7;
    bool multi = false;
    QString pin; // five digits; empty = keep the memory's
    bool pinRequired = false;
    bool wireTiming = false;
    double dropProbability = 0.0;
    double corruptProbability = 0.0;
    double busyProbability = 0.0;
    std::uint32_t faultSeed = 1;
    QString saveFile;

    // Parses the program's arguments (the first one is the program).
    // On failure returns false with a message in *error.
    bool parse(const QStringList& arguments, QString* error);

    static QString usage();
};
