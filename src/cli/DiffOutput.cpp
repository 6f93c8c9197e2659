/*
 * Turns a finished comparison into the text or the JSON object that the diff commands print. Both
 * forms walk the comparison's lists of differing remotes and channels: an item's index picks the
 * two records from the sides' sheets, and its field bits pick what is printed, so no values are
 * compared again here. Security differences follow, provided both sides carry security settings,
 * and then the identifier. The text ends with a counted summary, while the JSON carries an "equal"
 * flag. Both need a sheet on either side, and the sides in the order in which they were compared.
 */
#include "cli/DiffOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "core/compare/ComparisonSide.h"
#include "core/compare/SheetComparison.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Puts text between double quotes with backslashes and quotes escaped, so a bar or a quote inside
// a description cannot be taken for the line's own punctuation.
QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first. The other way round, the backslash added before a quote would itself
    // be doubled: a"b would end as a\\"b instead of a\"b.
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + escaped + u'"';
}

// An empty slot has no serial to format, so a remote present on one side alone reads as "(empty)"
// against its serial.
QString serialText(const RemoteRecord& r)
{
    return r.isEmpty() ? QStringLiteral("(empty)") : FormatSerial(r.SerialWord);
}

// Bit c stands for channel c + 1: a mask of 0x05 gives "1 3", and a mask with none of the low four
// bits set gives "-".
QString channelsText(std::uint16_t mask)
{
    QStringList numbers;
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c))
            numbers << QString::number(c + 1);
    return numbers.isEmpty() ? QStringLiteral("-") : numbers.join(u' ');
}

// The value is in tenths of a second: 15 gives "1.5 s". Dividing by 10.0 keeps the fraction that
// an integer division would drop. Zero is not a duration but the bistable setting.
QString timeText(std::uint16_t tenths)
{
    return tenths == 0 ? QStringLiteral("bistable") : QStringLiteral("%1 s").arg(tenths / 10.0, 0, 'f', 1);
}

// The four texts go in with one arg() call, so a "%1" inside a description stays as it is.
// Separate calls could replace it with a later value.
QString line(const QString& where, const QString& field, const QString& a, const QString& b)
{
    return QStringLiteral("%1: %2: %3 | %4\n").arg(where, field, a, b);
}

// The JSON counterpart of the bar: the first side's value is element 0, the second side's element
// 1.
QJsonArray pair(const QJsonValue& a, const QJsonValue& b)
{
    return QJsonArray{a, b};
}

// Lists the channel mask of all the record's buttons, not just of those that differ, so the place
// in the list tells which button a mask belongs to. The low four bits are kept, as in the text
// form.
QJsonArray buttons(const RemoteRecord& r)
{
    QJsonArray list;
    for (const std::uint16_t b : r.ButtonChannels)
        list.append(int(b & 0x0F));
    return list;
}

} // namespace

namespace DiffOutput {

// Counts items and not fields: a remote whose serial and counter both differ adds one. Security
// adds a single word however many of its bits are set. Twelve slots and one channel give "12
// remotes, 1 channel"; with no differences the result is empty.
QString summary(const SheetComparison& comparison)
{
    QStringList parts;
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    if (!comparison.slots.isEmpty())
        parts << count(comparison.slots.size(), "remote", "remotes");
    if (!comparison.channels.isEmpty())
        parts << count(comparison.channels.size(), "channel", "channels");
    if (comparison.security != 0)
        parts << QStringLiteral("security");
    if (comparison.identifier)
        parts << QStringLiteral("identifier");
    return parts.join(QStringLiteral(", "));
}

// Gives an empty string for equal settings, so that nothing is printed for them. The order is
// remotes, channels, security, identifier, summary.
QString text(const SheetComparison& comparison, const ComparisonSide& first, const ComparisonSide& second)
{
    using C = SheetComparison;
    const SettingsSheet& a = *first.sheet;
    const SettingsSheet& b = *second.sheet;
    QString out;
    for (const C::Item& item : comparison.slots) {
        const RemoteRecord& ra = a.Remotes[std::size_t(item.index)];
        const RemoteRecord& rb = b.Remotes[std::size_t(item.index)];
        // Indexes count from 0 and printed positions from 1: index 11 is "position 12". Channels
        // are numbered the same way below.
        const QString where = QStringLiteral("position %1").arg(item.index + 1);
        if (item.fields & C::Serial)
            out += line(where, QStringLiteral("serial"), serialText(ra), serialText(rb));
        // Each button has its own field bit and gets its own line, whereas json() puts all the
        // buttons out as soon as one differs.
        for (int button = 0; button < 4; ++button)
            if (item.fields & C::buttonField(button)) {
                const auto i = std::size_t(button);
                out += line(where, QStringLiteral("button %1").arg(button + 1),
                            channelsText(ra.ButtonChannels[i] & 0x0F),
                            channelsText(rb.ButtonChannels[i] & 0x0F));
            }
        if (item.fields & C::CopyLock)
            out +=
                line(where, QStringLiteral("copy lock"), yesNo(ra.isCopyLocked()), yesNo(rb.isCopyLocked()));
        if (item.fields & C::Counter)
            out += line(where, QStringLiteral("counter"), QString::number(ra.Counter),
                        QString::number(rb.Counter));
        // The quotes make an empty description visible as "".
        if (item.fields & C::RemoteDescription)
            out += line(where, QStringLiteral("description"), quoted(ra.Description.toString()),
                        quoted(rb.Description.toString()));
    }
    for (const C::Item& item : comparison.channels) {
        const ChannelRecord& ca = a.Channels[std::size_t(item.index)];
        const ChannelRecord& cb = b.Channels[std::size_t(item.index)];
        const QString where = QStringLiteral("channel %1").arg(item.index + 1);
        if (item.fields & C::Time)
            out += line(where, QStringLiteral("time"), timeText(ca.Time), timeText(cb.Time));
        if (item.fields & C::Transient)
            out +=
                line(where, QStringLiteral("momentary"), yesNo(ca.Transient != 0), yesNo(cb.Transient != 0));
        if (item.fields & C::DoublePress)
            out += line(where, QStringLiteral("double press"), yesNo(ca.DoublePress != 0),
                        yesNo(cb.DoublePress != 0));
        if (item.fields & C::ChannelDescription)
            out += line(where, QStringLiteral("description"), quoted(ca.Description.toString()),
                        quoted(cb.Description.toString()));
    }
    // Either side may come without security settings, so both are tested before they are
    // dereferenced.
    if (comparison.security != 0 && first.security && second.security) {
        const SecuritySettings& sa = *first.security;
        const SecuritySettings& sb = *second.security;
        if (comparison.security & C::PinRequired)
            out +=
                QStringLiteral("pin required: %1 | %2\n").arg(yesNo(sa.pinRequired), yesNo(sb.pinRequired));
        if (comparison.security & C::Pin)
            out += QStringLiteral("pin: differs\n");
        if (comparison.security & C::GlobalLock)
            out += QStringLiteral("global lock: %1 | %2\n")
                       .arg(onOff(sa.globalCopyLock), onOff(sb.globalCopyLock));
        if (comparison.security & C::AdminLock)
            out +=
                QStringLiteral("admin lock: %1 | %2\n").arg(onOff(sa.adminCopyLock), onOff(sb.adminCopyLock));
    }
    if (comparison.identifier)
        out += QStringLiteral("identifier: %1 | %2\n")
                   .arg(quoted(a.Identifier.toString()), quoted(b.Identifier.toString()));
    // Without this test equal settings would give a bare "differences: " line, as summary() is
    // then empty.
    if (!comparison.isEqual())
        out += QStringLiteral("differences: %1\n").arg(summary(comparison));
    return out;
}

// Unlike text(), this gives a complete object for equal settings too: "equal" is true, both arrays
// and the security object are empty. A reader can count on those four keys, while "identifier" is
// present just when it differs.
QByteArray json(const SheetComparison& comparison, const ComparisonSide& first, const ComparisonSide& second)
{
    using C = SheetComparison;
    const SettingsSheet& a = *first.sheet;
    const SettingsSheet& b = *second.sheet;
    QJsonArray remotes;
    for (const C::Item& item : comparison.slots) {
        const RemoteRecord& ra = a.Remotes[std::size_t(item.index)];
        const RemoteRecord& rb = b.Remotes[std::size_t(item.index)];
        QJsonObject o{{QStringLiteral("position"), item.index + 1}};
        // The raw word goes out, not the formatted serial, so an empty slot shows its word here
        // instead of "(empty)".
        if (item.fields & C::Serial)
            o.insert(QStringLiteral("serialWord"), pair(qint64(ra.SerialWord), qint64(rb.SerialWord)));
        // One differing button is enough to put out the full lists of both sides, because a mask
        // without its neighbours would not tell its button.
        if (item.fields & (C::buttonField(0) | C::buttonField(1) | C::buttonField(2) | C::buttonField(3)))
            o.insert(QStringLiteral("buttons"), pair(buttons(ra), buttons(rb)));
        if (item.fields & C::CopyLock)
            o.insert(QStringLiteral("copyLock"), pair(ra.isCopyLocked(), rb.isCopyLocked()));
        if (item.fields & C::Counter)
            o.insert(QStringLiteral("counter"), pair(int(ra.Counter), int(rb.Counter)));
        if (item.fields & C::RemoteDescription)
            o.insert(QStringLiteral("description"),
                     pair(ra.Description.toString(), rb.Description.toString()));
        remotes.append(o);
    }
    QJsonArray channels;
    for (const C::Item& item : comparison.channels) {
        const ChannelRecord& ca = a.Channels[std::size_t(item.index)];
        const ChannelRecord& cb = b.Channels[std::size_t(item.index)];
        QJsonObject o{{QStringLiteral("channel"), item.index + 1}};
        // Raw tenths of a second: 15 where the text says "1.5 s", and 0 where it says "bistable".
        if (item.fields & C::Time)
            o.insert(QStringLiteral("time"), pair(int(ca.Time), int(cb.Time)));
        if (item.fields & C::Transient)
            o.insert(QStringLiteral("momentary"), pair(ca.Transient != 0, cb.Transient != 0));
        if (item.fields & C::DoublePress)
            o.insert(QStringLiteral("doublePress"), pair(ca.DoublePress != 0, cb.DoublePress != 0));
        if (item.fields & C::ChannelDescription)
            o.insert(QStringLiteral("description"),
                     pair(ca.Description.toString(), cb.Description.toString()));
        channels.append(o);
    }
    QJsonObject security;
    if (comparison.security != 0 && first.security && second.security) {
        const SecuritySettings& sa = *first.security;
        const SecuritySettings& sb = *second.security;
        if (comparison.security & C::PinRequired)
            security.insert(QStringLiteral("pinRequired"), pair(sa.pinRequired, sb.pinRequired));
        if (comparison.security & C::Pin)
            security.insert(QStringLiteral("pin"), QStringLiteral("differs"));
        if (comparison.security & C::GlobalLock)
            security.insert(QStringLiteral("globalLock"), pair(sa.globalCopyLock, sb.globalCopyLock));
        if (comparison.security & C::AdminLock)
            security.insert(QStringLiteral("adminLock"), pair(sa.adminCopyLock, sb.adminCopyLock));
    }
    // QJsonObject keeps its keys sorted, so the order written here does not show in the output.
    QJsonObject root{
        {QStringLiteral("equal"), comparison.isEqual()},
        {QStringLiteral("remotes"), remotes},
        {QStringLiteral("channels"), channels},
        {QStringLiteral("security"), security},
    };
    if (comparison.identifier)
        root.insert(QStringLiteral("identifier"), pair(a.Identifier.toString(), b.Identifier.toString()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace DiffOutput
