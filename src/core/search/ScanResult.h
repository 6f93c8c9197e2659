#pragma once

#include <QString>

#include "core/sheet/QelFormat.h"

// One file the search could read, with its match in per cent (0..100).
struct ScanResult
{
    QString path;
    double score = 0.0;
};

// A file the search could not read, with the reader's text.
struct ScanError
{
    QString path;
    QString error;          // the reader's whole text, the file's name included
    QString reason;         // the same without the file's name
    QelFormat::Error cause; // the reader's error itself, for texts of its own
};
