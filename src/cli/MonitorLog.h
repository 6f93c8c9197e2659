#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "core/events/EventsLog.h"

class SettingsSheet;

// The events log of 'receiver monitor --log': each signal of a stored remote
// becomes a log line as the window writes it. A settings file, when given,
// stands in for the receiver's memory: the slot's description and serial
// word, and the pressed button's channels when the slot holds the remote
// that was heard.
class MonitorLog
{
public:
    MonitorLog();
    ~MonitorLog();

    // Reads the settings file (when sheetPath is not empty), then opens the
    // log, a new one with its header. False with the reason in *problem and
    // the exit code in *exitCode.
    bool open(const QString& logPath, const QString& sheetPath, QString* problem, int* exitCode);
    // A signal of the remote stored in slot (0-based). False when its line
    // could not be written (errorString says why).
    bool add(std::uint32_t serialWord, int button, int slot);
    // The log's error, its system text in the house style.
    QString errorString() const;

private:
    EventsLog m_log;
    std::unique_ptr<SettingsSheet> m_sheet;
};
