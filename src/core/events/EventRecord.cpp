/*
 * Builds an event from a clock reading and a signal, and turns its stored numbers and CP1250 bytes
 * back into text.
 */
#include "core/events/EventRecord.h"

#include <QDateTime>

#include "core/events/EventLine.h"
#include "core/shell/Cp1250.h"

EventRecord EventRecord::make(const QDateTime& when, int slot, const QString& description, int button,
                              std::uint16_t channelMask, std::uint32_t serial)
{
    EventRecord r;
    const QDate date = when.date();
    const QTime time = when.time();
    r.Year = date.year();
    r.Month = date.month();
    r.Day = date.day();
    r.Hour = time.hour();
    r.Minute = time.minute();
    r.Second = time.second();
    r.Slot = slot;
    // Cut and cleaned on the way in, so the listed event already holds the text in its log form.
    r.Description = EventLine::fieldText(description, MaxDescription);
    r.Button = button;
    r.ChannelMask = channelMask;
    r.Serial = serial;
    return r;
}

QString EventRecord::descriptionText() const
{
    return Cp1250::decode(Description);
}

QString EventRecord::dateText() const
{
    // Printed from the plain numbers, not through a QDate, so even month 13 would show as stored.
    return QString::asprintf("%04d-%02d-%02d", Year, Month, Day);
}

QString EventRecord::timeText() const
{
    return QString::asprintf("%02d:%02d:%02d", Hour, Minute, Second);
}
