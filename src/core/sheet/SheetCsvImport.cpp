/*
 * Turns CSV text into a list of remotes with their target slots, in two stages. plan() finds the
 * columns from the header row, notes which slots and serials the sheet already uses, and then
 * checks the rows one by one, each accepted row claiming its slot and serial against the rows
 * after it. A bad row is refused with its first fault and the rest go on; only an unreadable file
 * or a header without serials stops the plan. apply() then copies the accepted records into a
 * sheet, so it has to follow plan().
 */
#include "core/sheet/SheetCsvImport.h"

#include <QSet>

#include <array>

#include "core/sheet/CsvReader.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetCsvColumns.h"
#include "core/shell/Cp1250.h"

namespace {

using Columns = std::array<int, SheetCsvColumns::Count>; // field index of each column, or -1

// "(M) 2311458", "2311458" or "M 2311458": the serial word, 0 when it is none.
std::uint32_t parseSerial(QString text)
{
    // Zero is free to mean failure because a serial of 0 is itself refused below. For "(M)
    // 2311458" the prefix is cut, multi becomes true, and the second trim leaves "2311458".
    text = text.trimmed();
    bool multi = false;
    if (text.startsWith(QLatin1String("(M)"), Qt::CaseInsensitive)) {
        multi = true;
        text = text.sliced(3).trimmed();
    } else if (text.startsWith(u'M', Qt::CaseInsensitive)) {
        multi = true;
        text = text.sliced(1).trimmed();
    }
    // Nine digits at most keep toUInt() within 32 bits: 999999999 still fits, so the conversion
    // needs no overflow check.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    // isDigit() also accepts digits of other scripts, so the second test narrows it to ASCII.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    const std::uint32_t serial = text.toUInt();
    if (serial == 0 || serial > SerialWord::SerialMask)
        return 0;
    return SerialWord::make(serial, multi);
}

QString cell(const QStringList& fields, int index)
{
    // A column the header lacks and a row that ends early both read as an empty cell. That is how
    // a list of serials alone still imports into free slots: no channels, no copy lock, counter 0.
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

} // namespace

bool SheetCsvImport::plan(const SettingsSheet& sheet, const QByteArray& csv, Placement placement)
{
    // Results of an earlier plan go first, so a failed call leaves no old rows behind for apply().
    m_rows.clear();
    m_refused.clear();
    m_error.clear();
    CsvReader reader;
    if (!reader.read(csv)) {
        m_error = reader.errorString();
        return false;
    }
    const QList<CsvReader::Record>& records = reader.records();
    if (records.isEmpty()) {
        m_error = QStringLiteral("the file holds no header row");
        return false;
    }
    Columns columns;
    columns.fill(-1);
    const QStringList& header = records.front().fields;
    for (int i = 0; i < header.size(); ++i) {
        const int column = SheetCsvColumns::columnOf(header[i]);
        // When two headers name the same column, the leftmost one counts. Unknown headers are
        // passed over.
        if (column >= 0 && columns[std::size_t(column)] < 0)
            columns[std::size_t(column)] = i;
    }
    if (columns[SheetCsvColumns::Serial] < 0) {
        m_error = QStringLiteral("line %1: no column of serial numbers in the header row")
                      .arg(records.front().line);
        return false;
    }

    // Serials are compared through SerialWord::serial() here and below, not as whole serial words,
    // so both places have to use the same form.
    QSet<std::uint32_t> serials;
    std::array<bool, SettingsSheet::RemoteCount> taken{};
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        const RemoteRecord& r = sheet.Remotes[std::size_t(slot)];
        taken[std::size_t(slot)] = !r.isEmpty();
        if (!r.isEmpty())
            serials.insert(SerialWord::serial(r.SerialWord));
    }
    // Lives across all rows and only moves forward. No slot is released during a plan, so nothing
    // free is left behind it.
    int nextFree = 0;
    for (qsizetype k = 1; k < records.size(); ++k) {
        const CsvReader::Record& record = records[k];
        auto at = [&](int column) { return cell(record.fields, columns[std::size_t(column)]); };
        auto refuse = [&](Refusal reason, const QString& field) {
            m_refused << Refused{record.line, reason, field};
        };

        const QString serialText = at(SheetCsvColumns::Serial);
        // A row of an "every slot" export with no remote in it is no remote.
        if (serialText.trimmed().isEmpty() && placement == Placement::Slots) {
            bool empty = true;
            // The description is left out of this test because an export writes it for empty slots
            // too. A row with a blank serial but, say, a counter is not skipped and ends as
            // BadSerial.
            for (int c = SheetCsvColumns::Button1; c < SheetCsvColumns::Count; ++c)
                empty = empty && at(c).trimmed().isEmpty();
            if (empty)
                continue;
        }
        Row row;
        row.line = record.line;
        row.record.SerialWord = parseSerial(serialText);
        if (row.record.SerialWord == 0) {
            refuse(Refusal::BadSerial, serialText);
            continue;
        }
        const QString description = at(SheetCsvColumns::Description);
        // Tested before the text goes into the record, so a description that does not fit is
        // refused with the full cell to show.
        if (description.size() > qsizetype(DescriptionText::maxLength) || !Cp1250::canEncode(description)) {
            refuse(Refusal::BadDescription, description);
            continue;
        }
        row.record.Description.assign(description);
        // A continue inside the button loop would only go to the next button, so the flag carries
        // the refusal out to the row loop. It also ends the loop at the first bad button, giving
        // one refusal for the row.
        bool bad = false;
        for (int b = 0; b < 4 && !bad; ++b) {
            unsigned mask = 0;
            const QString text = at(SheetCsvColumns::Button1 + b);
            if (!SheetCsvColumns::parseChannelList(text, &mask)) {
                refuse(Refusal::BadButtons, text);
                bad = true;
            }
            row.record.ButtonChannels[std::size_t(b)] = std::uint16_t(mask);
        }
        if (bad)
            continue;
        bool locked = false;
        const QString lockText = at(SheetCsvColumns::CopyLock);
        if (!SheetCsvColumns::parseYesNo(lockText, &locked)) {
            refuse(Refusal::BadCopyLock, lockText);
            continue;
        }
        row.record.CopyLock = locked ? 1 : 0;
        const QString counterText = at(SheetCsvColumns::Counter).trimmed();
        // Starts as true because an empty cell is never parsed and counts as 0. The range test
        // catches what parses but does not fit 16 bits: 65535 passes, 65536 is refused.
        bool counterOk = true;
        const uint counter = counterText.isEmpty() ? 0u : counterText.toUInt(&counterOk);
        if (!counterOk || counter > 0xFFFFu) {
            refuse(Refusal::BadCounter, counterText);
            continue;
        }
        row.record.Counter = std::uint16_t(counter);
        // Comes before the slot is chosen, so a repeated serial uses up no free slot.
        if (serials.contains(SerialWord::serial(row.record.SerialWord))) {
            refuse(Refusal::SerialInSheet, serialText);
            continue;
        }
        if (placement == Placement::Slots) {
            const QString slotText = at(SheetCsvColumns::Slot).trimmed();
            bool ok = false;
            // The list counts slots from 1 and the sheet from 0: "12" becomes slot 11. An empty or
            // non-numeric cell clears ok and is refused like a number out of range.
            const int slot = slotText.toInt(&ok);
            if (!ok || slot < 1 || slot > SettingsSheet::RemoteCount) {
                refuse(Refusal::SlotOutOfRange, slotText);
                continue;
            }
            if (taken[std::size_t(slot - 1)]) {
                refuse(Refusal::SlotTaken, slotText);
                continue;
            }
            row.slot = slot - 1;
        } else {
            while (nextFree < SettingsSheet::RemoteCount && taken[std::size_t(nextFree)])
                ++nextFree;
            // The loop goes on when the sheet is full, so each later row still gets its own
            // reason.
            if (nextFree == SettingsSheet::RemoteCount) {
                refuse(Refusal::NoFreeSlot, serialText);
                continue;
            }
            row.slot = nextFree;
        }
        // Claimed only once every check has passed. A refused row therefore blocks neither its
        // slot nor its serial for a later, correct row.
        taken[std::size_t(row.slot)] = true;
        serials.insert(SerialWord::serial(row.record.SerialWord));
        m_rows << row;
    }
    // True says only that the file was a list; all its rows may have been refused, which rows()
    // and refused() tell.
    return true;
}

void SheetCsvImport::apply(SettingsSheet& sheet) const
{
    // Replaces the whole record without looking at what the slot holds now, so the sheet should be
    // the planned one, unchanged since. No two rows share a slot, so their order does not matter.
    for (const Row& row : m_rows)
        sheet.Remotes[std::size_t(row.slot)] = row.record;
}

QString SheetCsvImport::reasonText(Refusal reason)
{
    // There is no default case, so a compiler that checks enum switches can point to a new Refusal
    // without a text.
    switch (reason) {
    case Refusal::BadSerial:
        return QStringLiteral("not a serial number");
    case Refusal::SlotOutOfRange:
        return QStringLiteral("slot missing or out of range 1-704");
    case Refusal::SerialInSheet:
        return QStringLiteral("serial already in the sheet");
    case Refusal::SlotTaken:
        return QStringLiteral("slot already taken");
    case Refusal::NoFreeSlot:
        return QStringLiteral("no free slot left");
    case Refusal::BadButtons:
        return QStringLiteral("buttons must list channels 1-4");
    case Refusal::BadCopyLock:
        return QStringLiteral("copy lock must be yes or no");
    case Refusal::BadCounter:
        return QStringLiteral("counter must be 0-65535");
    case Refusal::BadDescription:
        return QStringLiteral("description too long or with a character settings files cannot hold");
    }
    return {};
}
