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
    int firmwareMajor = 2;
    int firmwareMinor = 7;
    bool multi = false;
    QString pin; // five digits; empty = keep the memory's
    bool pinRequired = false;
    bool wireTiming = false;
    double dropProbability = 0.0;
    double corruptProbability = 0.0;
    double busyProbability = 0.0;
    double lateProbability = 0.0;
    int lateMs = 300;
    std::uint32_t faultSeed = 1;
    bool storeFault = false; // StoreFaultBlock is kept with one bit flipped
    QString saveFile;
    bool noStdin = false; // run until a signal ends it
    bool showHelp = false;
    bool showVersion = false;

    // Parses the program's arguments (the first one is the program).
    // On failure returns false with a message in *error.
    bool parse(const QStringList& arguments, QString* error);

    static QString usage();

    // The remote block --store-fault spoils (slots 448-479, serial word byte 1).
    static constexpr int StoreFaultBlock = 37;
};
