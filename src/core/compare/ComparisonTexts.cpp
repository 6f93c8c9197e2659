/*
 * Turns comparison results into display text, taking the wording from the language table by entry
 * number. A row is read in three parts: position() and field() need the row alone, while value()
 * also takes a side and is called once for each side shown. Each part first chooses by the row's
 * kind and only then by its field bit. The values follow the same reading of the records as
 * SheetComparison, so what it treats as equal is shown alike. Parts that do not apply come back as
 * an empty string.
 */
#include "core/compare/ComparisonTexts.h"

#include <QStringList>

#include "core/compare/ComparisonRows.h"
#include "core/compare/ComparisonSide.h"
#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// The comparison's own entries of the language table, in its order.
enum Entry : int
{
    // The entries count on from this number, so the order here has to match the table; inserting
    // one shifts all that follow. RemotesOne comes out as 647. Each One, Few, Many trio must stay
    // together, because counts() adds 0, 1 or 2 to its first entry.
    SlotPosition = 636,
    ChannelPosition,
    SecurityPosition,
    IdentifierPosition,
    CounterField,
    TimeField,
    PinField,
    PinDiffers,
    EmptySlot,
    CountsFormat,
    NoDifferences,
    RemotesOne,
    RemotesFew,
    RemotesMany,
    ChannelsOne,
    ChannelsFew,
    ChannelsMany,
    SecurityCount,
    IdentifierCount,
    PositionHeader,
    FieldHeader,
    SheetName,
    ReceiverName,
    ReceiverUnknown,
    NotConnected,
    ChooseFile,
    FileDialogTitle,
    ReadFailed,
    ReadCancelled,
};

// Texts the program already has.
constexpr int Description = 31;
// Buttons 0 to 3 use entries 32 to 35, reached by adding the button's index.
constexpr int FirstButton = 32;
constexpr int DoublePressField = 39;
constexpr int Monostable = 77;
constexpr int Bistable = 78;
constexpr int Yes = 79;
constexpr int No = 80;
constexpr int PinRequiredField = 265;
constexpr int ChannelDescription = 37;
constexpr int SerialField = 391;
constexpr int GlobalLockField = 394;
constexpr int AdminLockField = 404;
constexpr int TransientField = 472;
constexpr int CopyLockField = 474;

QString yesNo(bool on)
{
    return Texts::text(on ? Yes : No);
}

// Bit c stands for channel c + 1: mask 0b0101 gives "1 3", and a mask with none of the four bits
// gives "-".
QString channelList(std::uint16_t mask)
{
    QStringList numbers;
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c))
            numbers << QString::number(c + 1);
    return numbers.isEmpty() ? QStringLiteral("-") : numbers.join(u' ');
}

// An empty record is named as such only in its serial field. The other fields are read as they
// stand, which works because compareSlot() reports at most the serial and the description when
// either record is empty.
QString slotValue(unsigned field, const RemoteRecord& r, bool descriptions)
{
    switch (field) {
    case SheetComparison::Serial:
        return r.isEmpty() ? Texts::text(EmptySlot) : FormatSerial(r.SerialWord);
    case SheetComparison::CopyLock:
        return yesNo(r.isCopyLocked());
    case SheetComparison::Counter:
        return QString::number(r.Counter);
    case SheetComparison::RemoteDescription:
        return descriptions ? r.Description.toString() : QString();
    default:
        break;
    }
    // The button fields are computed bits, so they are matched in a loop after the switch. Only
    // the low four bits of the mask are shown, the same ones compareSlot() compares.
    for (int b = 0; b < 4; ++b)
        if (field == SheetComparison::buttonField(b))
            return channelList(r.ButtonChannels[std::size_t(b)] & 0x0F);
    return {};
}

QString channelValue(unsigned field, const ChannelRecord& c, bool descriptions)
{
    switch (field) {
    case SheetComparison::Time:
        // Time counts tenths: 15 is passed to the text as 1.5. Zero is no duration but the
        // bistable mode, and has its own text.
        return c.Time == 0 ? Texts::text(Bistable) : Texts::format(Monostable, c.Time / 10.0);
    case SheetComparison::Transient:
        // Any nonzero value reads as yes, as in compareChannel().
        return yesNo(c.Transient != 0);
    case SheetComparison::DoublePress:
        return yesNo(c.DoublePress != 0);
    case SheetComparison::ChannelDescription:
        return descriptions ? c.Description.toString() : QString();
    default:
        return {};
    }
}

QString securityValue(unsigned field, const SecuritySettings& s)
{
    switch (field) {
    case SheetComparison::PinRequired:
        return yesNo(s.pinRequired);
    case SheetComparison::Pin:
        // Gives the same fixed text for either side, so a row can tell that the PINs differ
        // without revealing a digit.
        return Texts::text(PinDiffers);
    case SheetComparison::GlobalLock:
        return yesNo(s.globalCopyLock);
    case SheetComparison::AdminLock:
        return yesNo(s.adminCopyLock);
    default:
        return {};
    }
}

} // namespace

namespace ComparisonTexts {

// Examples: 1 gives 0; 3 and 22 give 1; 0, 5, 12, 21 and 112 give 2. The test on tens keeps 12 to
// 14, and 112 to 114, out of the "few" form although they end in 2 to 4.
int pluralForm(int n)
{
    if (n == 1)
        return 0;
    const int tens = n % 100;
    const int units = n % 10;
    return units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? 1 : 2;
}

QString counts(const SheetComparison& comparison)
{
    if (comparison.isEqual())
        return Texts::text(NoDifferences);
    QStringList parts;
    // A count of zero adds no part. With 12 slots and 2 channels the entries are RemotesMany and
    // ChannelsFew. These count slots and channels, not the fields that differ within them.
    if (const int remotes = int(comparison.slots.size()))
        parts << Texts::format(RemotesOne + pluralForm(remotes), remotes);
    if (const int channels = int(comparison.channels.size()))
        parts << Texts::format(ChannelsOne + pluralForm(channels), channels);
    if (comparison.security != 0)
        parts << Texts::text(SecurityCount);
    if (comparison.identifier)
        parts << Texts::text(IdentifierCount);
    // The UTF-8 buffer behind qUtf8Printable lives only until the end of this statement, so it
    // must be used within the call and not kept.
    return Texts::format(CountsFormat, qUtf8Printable(parts.join(QStringLiteral(", "))));
}

QString position(const ComparisonRow& row)
{
    switch (row.kind) {
    case ComparisonRow::Kind::Slot:
        // Indexes start at 0 and the shown numbers at 1: slot 11 is shown as 12.
        return Texts::format(SlotPosition, row.index + 1);
    case ComparisonRow::Kind::Channel:
        return Texts::format(ChannelPosition, row.index + 1);
    case ComparisonRow::Kind::Security:
        return Texts::text(SecurityPosition);
    case ComparisonRow::Kind::Identifier:
        return Texts::text(IdentifierPosition);
    }
    return {};
}

QString field(const ComparisonRow& row)
{
    // The kind has to be settled first because the field sets reuse the same bits: Serial, Time
    // and PinRequired are all 1.
    switch (row.kind) {
    case ComparisonRow::Kind::Slot:
        switch (row.field) {
        case SheetComparison::Serial:
            return Texts::text(SerialField);
        case SheetComparison::CopyLock:
            return Texts::text(CopyLockField);
        case SheetComparison::Counter:
            return Texts::text(CounterField);
        case SheetComparison::RemoteDescription:
            return Texts::text(Description);
        default:
            for (int b = 0; b < 4; ++b)
                if (row.field == SheetComparison::buttonField(b))
                    return Texts::text(FirstButton + b);
            return {};
        }
    case ComparisonRow::Kind::Channel:
        switch (row.field) {
        case SheetComparison::Time:
            return Texts::text(TimeField);
        case SheetComparison::Transient:
            return Texts::text(TransientField);
        case SheetComparison::DoublePress:
            return Texts::text(DoublePressField);
        case SheetComparison::ChannelDescription:
            return Texts::text(ChannelDescription);
        default:
            return {};
        }
    case ComparisonRow::Kind::Security:
        switch (row.field) {
        case SheetComparison::PinRequired:
            return Texts::text(PinRequiredField);
        case SheetComparison::Pin:
            return Texts::text(PinField);
        case SheetComparison::GlobalLock:
            return Texts::text(GlobalLockField);
        case SheetComparison::AdminLock:
            return Texts::text(AdminLockField);
        default:
            return {};
        }
    case ComparisonRow::Kind::Identifier:
        // The position text already says everything about this row, so its field stays empty.
        return {};
    }
    return {};
}

QString value(const ComparisonRow& row, const ComparisonSide& side)
{
    if (!side.sheet)
        return {};
    const SettingsSheet& sheet = *side.sheet;
    switch (row.kind) {
    case ComparisonRow::Kind::Slot:
        // The index comes from the caller's row and is checked before it reaches the array; one
        // out of range yields an empty text.
        if (row.index < 0 || row.index >= SettingsSheet::RemoteCount)
            return {};
        return slotValue(row.field, sheet.Remotes[std::size_t(row.index)], side.descriptions);
    case ComparisonRow::Kind::Channel:
        if (row.index < 0 || row.index >= SettingsSheet::ChannelCount)
            return {};
        return channelValue(row.field, sheet.Channels[std::size_t(row.index)], side.descriptions);
    case ComparisonRow::Kind::Security:
        // A side that keeps no security, such as a settings file, shows nothing here.
        return side.security ? securityValue(row.field, *side.security) : QString();
    case ComparisonRow::Kind::Identifier:
        return side.descriptions ? sheet.Identifier.toString() : QString();
    }
    return {};
}

QString positionHeader()
{
    return Texts::text(PositionHeader);
}

QString fieldHeader()
{
    return Texts::text(FieldHeader);
}

QString sheetName()
{
    return Texts::text(SheetName);
}

QString receiverName()
{
    return Texts::text(ReceiverName);
}

QString receiverUnknown()
{
    return Texts::text(ReceiverUnknown);
}

QString notConnected()
{
    return Texts::text(NotConnected);
}

QString chooseFile()
{
    return Texts::text(ChooseFile);
}

QString fileDialogTitle()
{
    return Texts::text(FileDialogTitle);
}

QString readFailed(const QString& reason)
{
    // The formatter takes a C string, so the reason is handed over as UTF-8 for the length of the
    // call.
    return Texts::format(ReadFailed, qUtf8Printable(reason));
}

QString readCancelled()
{
    return Texts::text(ReadCancelled);
}

} // namespace ComparisonTexts
