#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

class SettingsSheet;
struct ChannelRecord;

// The report's variables over a sheet, and the cursors of its two tables:
// the remote table walks the occupied slots in slot order, the channel
// table channels 1 to 4. The sheet is read as it is when a value is asked.
class ReportVariables
{
public:
    explicit ReportVariables(const SettingsSheet& sheet) : m_sheet(sheet) {}

    // The number of occupied slots, and the remote cursor on the first one
    // (-1 when there is none).
    void ResetReportCursors();
    void ResetChannelCursor() { m_channelCursor = 0; }
    // The remote cursor to the next occupied slot; it stays when there is none.
    void NextRemote();
    void NextChannel() { ++m_channelCursor; }

    int OccupiedCount() const { return m_occupiedCount; }
    int RemoteCursor() const { return m_remoteCursor; }

    // The value of the variable name at the cursors; any other name leaves
    // value untouched and gives false.
    bool GetValue(const QString& name, QVariant& value) const;

    // "K1 3 ": the channels a button drives, five characters.
    static QString ButtonText(std::uint16_t channels);
    // The channel's working mode as the report words it.
    static QString ModeText(const ChannelRecord& channel);

private:
    const SettingsSheet& m_sheet;
    int m_occupiedCount = 0;
    int m_remoteCursor = -1;
    int m_channelCursor = 0;
};
