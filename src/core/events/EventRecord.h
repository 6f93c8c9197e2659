#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QDateTime;

// One event of the events list: a remote's signal (or a virtual-remote press)
// with the local time it was seen. The date and time are kept as the numbers
// a log line holds, so a line read back is written again unchanged.
struct EventRecord
{
    static constexpr qsizetype MaxDescription = 255; // bytes of CP1250 kept

    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    // The remote's position (slot + 1); -2 for the virtual remote.
    std::int32_t Slot = 0;
    QByteArray Description; // CP1250, at most MaxDescription bytes
    int Button = 0;         // 1..4 for a real signal
    std::uint16_t ChannelMask = 0;
    std::uint32_t Serial = 0; // the remote's whole serial word

    static EventRecord make(const QDateTime& when, int slot, const QString& description, int button,
                            std::uint16_t channelMask, std::uint32_t serial);

    QString descriptionText() const;
    QString dateText() const; // YYYY-MM-DD
    QString timeText() const; // HH:MM:SS

    bool operator==(const EventRecord&) const = default;
};
