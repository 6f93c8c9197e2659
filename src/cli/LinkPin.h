#pragma once

#include <QString>

#include <optional>

// Where the CLI takes a receiver's PIN from: a file (--pin-file) or the
// CORVALD_PIN environment variable, never an argument, which every user of
// the machine can read in the process list. The PIN is never printed.
namespace LinkPin {

// The PIN from the file when one is named, else from CORVALD_PIN; none when
// neither gives one. A file that cannot be read, or a PIN that is not five
// digits, is an error (in *error, without the PIN).
bool load(const QString& pinFile, std::optional<QString>* pin, QString* error);

// A new PIN for the receiver from the first line of newPinFile: five digits,
// not all zeros. False with the reason in *error (never the PIN itself).
bool loadNew(const QString& newPinFile, QString* pin, QString* error);

} // namespace LinkPin
