/*
 * Writes the lines of an events log and reads event lines back. Both directions rely on one layout
 * of nine fields: date, time, slot, description, four channels and the serial number, separated by
 * tabs. Text is therefore cleaned of tabs and line breaks before it goes out, or the fields after
 * it would shift. The parser takes lines that stop early, as long as the date and time are
 * complete.
 */
#include "core/events/EventLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/shell/Cp1250.h"

namespace {

// The first '\r' is what closes the serial number for parse(), which takes a field only when it
// meets a tab or a '\r'.
constexpr char LineEnd[] = "\r\r\n";
constexpr int FieldCount = 9;

// Digits of a number as atol and sscanf read them: white space, a sign, then
// digits; the value is held to the 32-bit range. False when there are no digits.
bool scanInt(const char*& p, const char* end, int* value)
{
    while (p < end && (*p == ' ' || *p == '\v' || *p == '\f'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    std::int64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // Holding the value at 2^32 keeps the next multiplication by ten well inside 64 bits
        // however many digits follow, and still lies beyond the 32-bit range, so 99999999999 ends
        // as 2147483647.
        v = std::min<std::int64_t>(v * 10 + (*p - '0'), std::int64_t(1) << 32);
        ++p;
    }
    // A lone sign or an empty field ends here, with *value untouched.
    if (p == digits)
        return false;
    v = negative ? -v : v;
    *value = int(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()));
    return true;
}

int atol(QByteArrayView field)
{
    const char* p = field.data();
    int value = 0;
    return scanInt(p, field.data() + field.size(), &value) ? value : 0;
}

// Three numbers joined by separator ("2024-05-07", "13:04:59"); what follows
// the third is ignored.
bool scanTriple(QByteArrayView field, char separator, int* a, int* b, int* c)
{
    const char* p = field.data();
    const char* end = p + field.size();
    // The end is tested before the separator is read, so a field cut short, such as "2024", fails
    // without reading past it.
    if (!scanInt(p, end, a) || p == end || *p++ != separator)
        return false;
    if (!scanInt(p, end, b) || p == end || *p++ != separator)
        return false;
    return scanInt(p, end, c);
}

// A NUL cuts the text; each tab or line break becomes one space, so the length is otherwise
// unchanged.
void clean(QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
}

} // namespace

namespace EventLine {

QByteArray fieldText(const QString& text, qsizetype maxChars)
{
    QByteArray bytes = Cp1250::encode(text, maxChars);
    clean(bytes);
    return bytes;
}

QByteArray header(const QString& identifier, const std::array<QString, 4>& channels)
{
    QByteArray h = HeaderTitle + fieldText(identifier, 255);
    h += LineEnd;
    h += Cp1250::encode(u"Data\tCzas\tNr porządkowy\tOpis pilota\tKanał 1\tKanał 2\tKanał 3\tKanał 4\t"
                        u"Numer seryjny pilota");
    h += LineEnd;
    // Four empty columns stand for date, time, slot and description, which puts the channel names
    // under their own headings.
    h += "\t\t\t\t";
    for (const QString& channel : channels)
        h += fieldText(channel, 200) + '\t';
    h += LineEnd;
    return h;
}

QByteArray format(const EventRecord& r)
{
    char head[128];
    const int n = std::snprintf(head, sizeof head, "%04d-%02d-%02d\t%02d:%02d:%02d\t%d\t", r.Year, r.Month,
                                r.Day, r.Hour, r.Minute, r.Second, r.Slot);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure; the clamp keeps the copy within the 127 characters that fit.
    QByteArray line(head, std::clamp<qsizetype>(n, 0, qsizetype(sizeof head) - 1));
    QByteArray description = r.Description.left(EventRecord::MaxDescription);
    clean(description);
    line += description;
    line += '\t';
    // A mask of 5 with button 2 writes "P2" for channels 1 and 3 and leaves 2 and 4 empty. The tab
    // is written either way, to keep the columns in place.
    for (int c = 0; c < 4; ++c) {
        if (r.ChannelMask & (1u << c)) {
            line += 'P';
            line += static_cast<char>(static_cast<unsigned char>('0' + r.Button));
        }
        line += '\t';
    }
    // Written as a signed number: 4294967295 goes out as -1, and parse() casts it back to the same
    // 32 bits.
    line += QByteArray::number(static_cast<std::int32_t>(r.Serial));
    line += LineEnd;
    return line;
}

// Fills a local record and copies it out at the end, so *record keeps its old value when the line
// is refused.
bool parse(QByteArrayView line, EventRecord* record)
{
    // The line is a C string to the original reader: a NUL ends it.
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        line = line.first(nul);

    EventRecord r;
    bool date = false;
    bool time = false;
    int field = 0;
    qsizetype start = 0;
    // Stops after the ninth field, so whatever follows the serial number's end is not looked at.
    for (qsizetype i = 0; i < line.size() && field < FieldCount; ++i) {
        if (line[i] != '\t' && line[i] != '\r')
            continue;
        const QByteArrayView text = line.sliced(start, i - start);
        start = i + 1;
        switch (field) {
        case 0:
            // This also turns away the header's column titles, as "Data" holds no number.
            date = scanTriple(text, '-', &r.Year, &r.Month, &r.Day);
            if (!date)
                return false;
            break;
        case 1:
            time = scanTriple(text, ':', &r.Hour, &r.Minute, &r.Second);
            if (!time)
                return false;
            break;
        case 2:
            r.Slot = atol(text);
            break;
        case 3:
            r.Description = text.first(std::min(text.size(), EventRecord::MaxDescription)).toByteArray();
            break;
        case 8:
            r.Serial = static_cast<std::uint32_t>(atol(text));
            break;
        default: // channels 1 to 4: "P" and the button's digit, or nothing
            if (text.size() >= 2) {
                r.Button = static_cast<unsigned char>(text[1]) - '0';
                // Fields 4 to 7 become mask bits 0 to 3. A record has one Button for all channels,
                // so with several filled in, the last one read sets it.
                r.ChannelMask = static_cast<std::uint16_t>(r.ChannelMask | (1u << (field - 4)));
            }
            break;
        }
        ++field;
    }
    // A line whose date and time never ended in a tab is no event either.
    if (!date || !time)
        return false;
    *record = r;
    return true;
}

} // namespace EventLine
