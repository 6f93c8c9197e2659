/*
 * Answers the report's variable names from the sheet, at the rows its two independent cursors
 * point to. ResetReportCursors() has to run before remote rows are filled, since the remote cursor
 * starts at -1 and the rem_ names then give no value. NextRemote() stays on the last occupied
 * slot, so a loop over the remotes needs OccupiedCount() as its bound.
 */
#include "core/report/ReportVariables.h"

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// The search begins at after + 1, so -1 starts it at slot 0.
int nextOccupied(const SettingsSheet& sheet, int after)
{
    for (int slot = after + 1; slot < SettingsSheet::RemoteCount; ++slot)
        if (!sheet.Remotes[std::size_t(slot)].isEmpty())
            return slot;
    return -1;
}

} // namespace

void ReportVariables::ResetReportCursors()
{
    // The count is taken once and does not follow later changes to the sheet until the next reset.
    m_occupiedCount = m_sheet.countOccupied();
    m_remoteCursor = nextOccupied(m_sheet, -1);
}

void ReportVariables::NextRemote()
{
    const int next = nextOccupied(m_sheet, m_remoteCursor);
    if (next >= 0)
        m_remoteCursor = next;
}

QString ReportVariables::ButtonText(std::uint16_t channels)
{
    // Each channel has a fixed place, blank when not driven: bits 0 and 2 (value 5) fill places 1
    // and 3. Zero gives five spaces, and bits above the fourth are ignored.
    QString text(5, u' ');
    const QString channel = Texts::text(420);
    if (channels != 0 && !channel.isEmpty())
        text[0] = channel.at(0);
    for (int c = 0; c < 4; ++c)
        if (channels & (1u << c))
            text[c + 1] = QChar(u'1' + c);
    return text;
}

QString ReportVariables::ModeText(const ChannelRecord& channel)
{
    // Transient wins over any time set. Time counts tenths, so 15 is formatted as 1.5, and the
    // double press is mentioned only for a timed channel.
    if (channel.Transient)
        return Texts::text(472);
    if (channel.Time == 0)
        return Texts::text(130);
    QString text = Texts::format(131, channel.Time / 10.0);
    if (channel.DoublePress)
        text += QLatin1Char(' ') + Texts::text(473);
    return text;
}

bool ReportVariables::GetValue(const QString& name, QVariant& value) const
{
    if (name == QLatin1String("rem_title")) {
        value = Texts::text(126);
        return true;
    }
    if (name == QLatin1String("sheet_id")) {
        // Named by the main window's caption for it; nothing without one.
        const QString identifier = m_sheet.Identifier.toString();
        // An empty identifier still counts as answered, so the caller gets an empty value and not
        // an unknown name.
        value = identifier.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(Texts::text(215), identifier);
        return true;
    }
    if (name == QLatin1String("chn_title")) {
        value = Texts::text(129);
        return true;
    }
    if (name.startsWith(QLatin1String("rem_"))) {
        if (m_remoteCursor < 0 || m_remoteCursor >= SettingsSheet::RemoteCount)
            return false;
        const RemoteRecord& remote = m_sheet.Remotes[std::size_t(m_remoteCursor)];
        // Row numbers are the slot plus one, so empty slots leave gaps. "rem_p3" reads
        // ButtonChannels[2]; the length test turns away "rem_p12".
        if (name == QLatin1String("rem_lp"))
            value = m_remoteCursor + 1;
        else if (name == QLatin1String("rem_id"))
            value = FormatSerial(remote.SerialWord);
        else if (name == QLatin1String("rem_opis"))
            value = remote.Description.toString();
        else if (name == QLatin1String("rem_blok"))
            value = Texts::text(remote.isCopyLocked() ? 127 : 128);
        else if (name.size() == 6 && name.startsWith(QLatin1String("rem_p")) && name.at(5) >= u'1' &&
                 name.at(5) <= u'4')
            value = ButtonText(remote.ButtonChannels[std::size_t(name.at(5).unicode() - u'1')]);
        else
            return false;
        return true;
    }
    if (name.startsWith(QLatin1String("chn_"))) {
        // NextChannel() has no upper limit, so a cursor past the last channel is caught here.
        if (m_channelCursor < 0 || m_channelCursor >= SettingsSheet::ChannelCount)
            return false;
        const ChannelRecord& channel = m_sheet.Channels[std::size_t(m_channelCursor)];
        if (name == QLatin1String("chn_lp"))
            value = m_channelCursor + 1;
        else if (name == QLatin1String("chn_opis"))
            value = channel.Description.toString();
        else if (name == QLatin1String("chn_tryb"))
            value = ModeText(channel);
        else
            return false;
        return true;
    }
    return false;
}
