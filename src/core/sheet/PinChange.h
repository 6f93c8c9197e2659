#pragma once

#include <QByteArray>

// A change of the receiver's PIN as the history keeps it: the five PIN
// characters and whether the receiver asks for them. It acts on the link,
// not on the sheet, so restoring a step hands it to the caller.
struct PinChange
{
    QByteArray pin; // the five characters (fewer when the step held NULs)
    bool required = false;

    bool operator==(const PinChange&) const = default;
};
