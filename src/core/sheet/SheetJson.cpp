/*
 * Converts a settings sheet to JSON text and back. Writing builds the text by hand from small
 * formatting helpers, which fixes the key order and layout. Reading parses with Qt and then passes
 * the values through a validating Reader, which stops at the first failure and names the place.
 * Slots and channels are numbered from 1 in the text and from 0 in the sheet. Reading clears the
 * sheet first, so whatever the text leaves out ends up at its default.
 */
#include "core/sheet/SheetJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/Cp1250.h"

namespace {

using SheetJson::quoted;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString channelJson(int index, const ChannelRecord& c)
{
    // The texts are all passed to a single arg() call, which replaces the markers in one pass; a
    // description containing "%3" therefore stays as written.
    return QStringLiteral(
               R"({"channel": %1, "description": %2, "time": %3, "transient": %4, "doublePress": %5})")
        .arg(QString::number(index + 1), quoted(c.Description.toString()), QString::number(c.Time),
             boolText(c.Transient != 0), boolText(c.DoublePress != 0));
}

QString remoteJson(int slot, const RemoteRecord& r)
{
    // Written as four channel masks: 5, for example, has bits 0 and 2 set and so switches channels
    // 1 and 3.
    const auto& b = r.ButtonChannels;
    const QString buttons = QStringLiteral("[%1, %2, %3, %4]").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
    // The serial and the Multi flag repeat what the serial word holds, for people reading the
    // text. On reading, the word wins when it is present.
    return QStringLiteral(R"({"slot": %1, "serialWord": %2, "serial": %3, "multi": %4, "counter": %5, )"
                          R"("buttons": %6, "copyLock": %7, "description": %8})")
        .arg(QString::number(slot + 1), QString::number(r.SerialWord),
             QString::number(SerialWord::serial(r.SerialWord)), boolText(SerialWord::isMulti(r.SerialWord)),
             QString::number(r.Counter), buttons, boolText(r.isCopyLocked()),
             quoted(r.Description.toString()));
}

// The indents fit a list that sits one level inside the top object: items at four spaces, the
// closing bracket at two. An empty list stays on one line.
QString listJson(const QStringList& items)
{
    if (items.isEmpty())
        return QStringLiteral("[]");
    return QStringLiteral("[\n    ") + items.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  ]");
}

// Validating reads of the parsed document; the first failure is kept.
class Reader
{
public:
    const QString& error() const { return m_error; }

    // Always returns false, so a check can record its failure and leave in one statement. The text
    // is never empty, as it contains at least ": ", and fromJson() relies on that to tell failure
    // from success.
    bool fail(const QString& where, const QString& what)
    {
        m_error = where + QStringLiteral(": ") + what;
        return false;
    }

    // Rejects a key that isn't in the list, so a misspelt "discription" is reported instead of
    // being silently dropped.
    bool onlyKeys(const QJsonObject& object, const QStringList& known, const QString& where)
    {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.contains(it.key()))
                return fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
        return true;
    }

    // Accepts a whole number within min..max, both ends included. The value stays a double, which
    // holds every 32-bit integer exactly; callers narrow it only after this check, so the cast
    // cannot overflow. *out is written only on success.
    bool integer(const QJsonValue& v, const QString& where, double min, double max, double* out)
    {
        if (!v.isDouble())
            return fail(where, QStringLiteral("must be a number"));
        const double d = v.toDouble();
        // 3.0 passes as 3, while 3.5 is refused rather than rounded.
        if (d != std::floor(d))
            return fail(where, QStringLiteral("%1 is not a whole number").arg(d));
        if (d < min || d > max)
            return fail(where, QStringLiteral("%1 is out of range (%2..%3)")
                                   .arg(QString::number(d, 'f', 0), QString::number(min, 'f', 0),
                                        QString::number(max, 'f', 0)));
        *out = d;
        return true;
    }

    bool boolean(const QJsonValue& v, const QString& where, bool* out)
    {
        if (!v.isBool())
            return fail(where, QStringLiteral("must be true or false"));
        *out = v.toBool();
        return true;
    }

    // A text as the CP1250 bytes that will be stored, at most maxLength of them.
    bool text(const QJsonValue& v, const QString& where, qsizetype maxLength, QByteArray* out)
    {
        if (!v.isString())
            return fail(where, QStringLiteral("must be a text"));
        const QString s = v.toString();
        if (s.contains(QChar(0)))
            return fail(where, QStringLiteral("holds a NUL character"));
        // Checked before encoding, so a character without a CP1250 code is reported and never
        // replaced by another.
        if (!Cp1250::canEncode(s))
            return fail(where, QStringLiteral("holds characters that code page 1250 cannot store"));
        *out = Cp1250::encode(s);
        // Measured after encoding, in stored bytes; CP1250 uses one byte per character, so the
        // count in the message is also the number of characters.
        if (out->size() > maxLength)
            return fail(
                where,
                QStringLiteral("is %1 characters long; at most %2 fit").arg(out->size()).arg(maxLength));
        return true;
    }

    bool document(const QJsonObject& top, SettingsSheet& sheet);
    bool channel(const QJsonValue& v, const QString& where, SettingsSheet& sheet, std::array<bool, 4>& seen);
    bool remote(const QJsonValue& v, const QString& where, SettingsSheet& sheet, std::vector<bool>& seen);

private:
    QString m_error;
};

// Every key is optional. Values go into the sheet as they are accepted, so a failure in a later
// entry leaves the identifier and the earlier entries in place.
bool Reader::document(const QJsonObject& top, SettingsSheet& sheet)
{
    static const QStringList keys = {QStringLiteral("version"), QStringLiteral("newerVersion"),
                                     QStringLiteral("identifier"), QStringLiteral("channels"),
                                     QStringLiteral("remotes")};
    if (!onlyKeys(top, keys, QStringLiteral("top level")))
        return false;
    // Checked but not used: a written file always carries the current version.
    double version = 0;
    bool newer = false;
    // A version outside 0..65535 or of the wrong type is still an error, although the value goes
    // nowhere.
    if (top.contains(QStringLiteral("version")) &&
        !integer(top[QStringLiteral("version")], QStringLiteral("version"), 0, 65535, &version))
        return false;
    if (top.contains(QStringLiteral("newerVersion")) &&
        !boolean(top[QStringLiteral("newerVersion")], QStringLiteral("newerVersion"), &newer))
        return false;
    if (top.contains(QStringLiteral("identifier"))) {
        QByteArray bytes;
        if (!text(top[QStringLiteral("identifier")], QStringLiteral("identifier"),
                  qsizetype(DescriptionText::maxLength), &bytes))
            return false;
        sheet.Identifier.assignBytes(bytes);
    }
    const QJsonValue channels = top[QStringLiteral("channels")];
    // A missing key gives an undefined value and is skipped; an explicit null is not undefined and
    // fails as "must be a list".
    if (!channels.isUndefined()) {
        if (!channels.isArray())
            return fail(QStringLiteral("channels"), QStringLiteral("must be a list"));
        const QJsonArray list = channels.toArray();
        if (list.size() > SettingsSheet::ChannelCount)
            return fail(QStringLiteral("channels"), QStringLiteral("lists more than 4 channels"));
        // Shared by all the entries of the list, so that a channel named twice is found.
        std::array<bool, 4> seen{};
        // The place reported, such as "channels[0]", is the position in the list from 0, not the
        // channel's number.
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!channel(list[i], QStringLiteral("channels[%1]").arg(i), sheet, seen))
                return false;
    }
    const QJsonValue remotes = top[QStringLiteral("remotes")];
    if (!remotes.isUndefined()) {
        if (!remotes.isArray())
            return fail(QStringLiteral("remotes"), QStringLiteral("must be a list"));
        const QJsonArray list = remotes.toArray();
        std::vector<bool> seen(SettingsSheet::RemoteCount, false);
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!remote(list[i], QStringLiteral("remotes[%1]").arg(i), sheet, seen))
                return false;
    }
    return true;
}

// Reads one channel entry into a fresh record and stores it only when all its keys have passed. An
// entry that fails leaves its channel as it was.
bool Reader::channel(const QJsonValue& v, const QString& where, SettingsSheet& sheet,
                     std::array<bool, 4>& seen)
{
    if (!v.isObject())
        return fail(where, QStringLiteral("must be an object"));
    const QJsonObject o = v.toObject();
    static const QStringList keys = {QStringLiteral("channel"), QStringLiteral("description"),
                                     QStringLiteral("time"), QStringLiteral("transient"),
                                     QStringLiteral("doublePress")};
    if (!onlyKeys(o, keys, where))
        return false;
    double number = 0;
    if (!o.contains(QStringLiteral("channel")))
        return fail(where, QStringLiteral("\"channel\" is missing"));
    if (!integer(o[QStringLiteral("channel")], where + QStringLiteral(".channel"), 1, 4, &number))
        return false;
    // The range check above guarantees 1..4, so the index is 0..3 and fits both seen and Channels.
    const std::size_t index = std::size_t(number) - 1;
    if (seen[index])
        return fail(where, QStringLiteral("channel %1 is listed twice").arg(index + 1));
    seen[index] = true;

    // Keys left out keep the record's defaults, not values from an earlier sheet.
    ChannelRecord c;
    if (o.contains(QStringLiteral("description"))) {
        QByteArray bytes;
        if (!text(o[QStringLiteral("description")], where + QStringLiteral(".description"),
                  qsizetype(ChannelText::maxLength), &bytes))
            return false;
        c.Description.assignBytes(bytes);
    }
    if (o.contains(QStringLiteral("time"))) {
        // The limit is that of the 16-bit field, so the narrowing below loses nothing.
        if (!integer(o[QStringLiteral("time")], where + QStringLiteral(".time"), 0, 65535, &number))
            return false;
        c.Time = std::uint16_t(number);
    }
    bool flag = false;
    if (o.contains(QStringLiteral("transient"))) {
        if (!boolean(o[QStringLiteral("transient")], where + QStringLiteral(".transient"), &flag))
            return false;
        c.Transient = flag;
    }
    if (o.contains(QStringLiteral("doublePress"))) {
        if (!boolean(o[QStringLiteral("doublePress")], where + QStringLiteral(".doublePress"), &flag))
            return false;
        c.DoublePress = flag;
    }
    sheet.Channels[index] = c;
    return true;
}

// Works like channel(): one entry, a fresh record, stored only at the end. Marks have no key, so a
// remote that was read is unmarked.
bool Reader::remote(const QJsonValue& v, const QString& where, SettingsSheet& sheet, std::vector<bool>& seen)
{
    if (!v.isObject())
        return fail(where, QStringLiteral("must be an object"));
    const QJsonObject o = v.toObject();
    static const QStringList keys = {QStringLiteral("slot"),     QStringLiteral("serialWord"),
                                     QStringLiteral("serial"),   QStringLiteral("multi"),
                                     QStringLiteral("counter"),  QStringLiteral("buttons"),
                                     QStringLiteral("copyLock"), QStringLiteral("description")};
    if (!onlyKeys(o, keys, where))
        return false;
    double number = 0;
    if (!o.contains(QStringLiteral("slot")))
        return fail(where, QStringLiteral("\"slot\" is missing"));
    if (!integer(o[QStringLiteral("slot")], where + QStringLiteral(".slot"), 1, SettingsSheet::RemoteCount,
                 &number))
        return false;
    // Slot 1 is index 0 and slot 704 is index 703, the last valid one.
    const std::size_t index = std::size_t(number) - 1;
    if (seen[index])
        return fail(where, QStringLiteral("slot %1 is listed twice").arg(index + 1));
    seen[index] = true;

    RemoteRecord r;
    double serial = 0;
    bool multi = false;
    // The upper limit is the 28-bit mask itself, so make() never cuts off part of an accepted
    // serial.
    if (o.contains(QStringLiteral("serial")) &&
        !integer(o[QStringLiteral("serial")], where + QStringLiteral(".serial"), 0, SerialWord::SerialMask,
                 &serial))
        return false;
    if (o.contains(QStringLiteral("multi")) &&
        !boolean(o[QStringLiteral("multi")], where + QStringLiteral(".multi"), &multi))
        return false;
    // Serial 5 with multi true gives 0x40000005, or 1073741829. With neither key the word is 0, an
    // empty slot.
    r.SerialWord = SerialWord::make(std::uint32_t(serial), multi);
    // The full word replaces the one made above, though serial and multi were still checked. It
    // also carries bits outside the serial and the Multi flag, so a written word comes back
    // unchanged.
    if (o.contains(QStringLiteral("serialWord"))) {
        if (!integer(o[QStringLiteral("serialWord")], where + QStringLiteral(".serialWord"), 0, 4294967295.0,
                     &number))
            return false;
        r.SerialWord = std::uint32_t(number);
    }
    if (o.contains(QStringLiteral("counter"))) {
        if (!integer(o[QStringLiteral("counter")], where + QStringLiteral(".counter"), 0, 65535, &number))
            return false;
        r.Counter = std::uint16_t(number);
    }
    if (o.contains(QStringLiteral("buttons"))) {
        const QJsonValue b = o[QStringLiteral("buttons")];
        // The list must have exactly four items, one for each button; fewer are not filled up with
        // zeros.
        if (!b.isArray() || b.toArray().size() != 4)
            return fail(where + QStringLiteral(".buttons"), QStringLiteral("must be a list of 4 numbers"));
        for (qsizetype i = 0; i < 4; ++i) {
            // Four bits, one per channel: 15 switches all four, 0 none.
            if (!integer(b.toArray()[i], where + QStringLiteral(".buttons[%1]").arg(i), 0, 15, &number))
                return false;
            r.ButtonChannels[std::size_t(i)] = std::uint16_t(number);
        }
    }
    // Starts as locked, matching the record's own default when the key is missing.
    bool lock = true;
    if (o.contains(QStringLiteral("copyLock")) &&
        !boolean(o[QStringLiteral("copyLock")], where + QStringLiteral(".copyLock"), &lock))
        return false;
    r.CopyLock = lock ? 1 : 0;
    if (o.contains(QStringLiteral("description"))) {
        QByteArray bytes;
        if (!text(o[QStringLiteral("description")], where + QStringLiteral(".description"),
                  qsizetype(DescriptionText::maxLength), &bytes))
            return false;
        r.Description.assignBytes(bytes);
    }
    // The only write to the sheet for this entry, after the last check that can fail.
    sheet.Remotes[index] = r;
    return true;
}

} // namespace

namespace SheetJson {

// Returns the text as a JSON string with its quotes. Quotes, backslashes and control characters
// must be escaped for the result to parse; other characters, Polish letters included, stay as they
// are and become UTF-8 in toJson().
QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// Decides by comparing with a default record, not by the serial word: a slot with serial word 0
// but a description, or with its copy lock off, is still listed and not lost.
bool isListed(const RemoteRecord& remote)
{
    RemoteRecord plain = remote;
    // Only the copy's mark is cleared; a mark alone doesn't make a slot worth listing.
    plain.Marked = 0;
    return plain != RemoteRecord();
}

QByteArray toJson(const SettingsSheet& sheet, std::uint16_t version, bool newerVersion)
{
    QStringList channels;
    // Channels are all written, defaults included, unlike remotes.
    for (std::size_t c = 0; c < sheet.Channels.size(); ++c)
        channels << channelJson(int(c), sheet.Channels[c]);
    QStringList remotes;
    // Skipped slots leave gaps in the numbering, which is why each entry carries its own slot
    // number.
    for (std::size_t slot = 0; slot < sheet.Remotes.size(); ++slot)
        if (isListed(sheet.Remotes[slot]))
            remotes << remoteJson(int(slot), sheet.Remotes[slot]);

    const QString json =
        QStringLiteral("{\n  \"version\": %1,\n  \"newerVersion\": %2,\n  \"identifier\": %3,\n"
                       "  \"channels\": %4,\n  \"remotes\": %5\n}\n")
            .arg(QString::number(version), boolText(newerVersion), quoted(sheet.Identifier.toString()),
                 listJson(channels), listJson(remotes));
    return json.toUtf8();
}

// Fills the sheet from the text, or returns false with the reason in *error, which may be null and
// is left alone on success. After a failure the sheet holds the cleared state plus whatever was
// accepted before it.
bool fromJson(const QByteArray& json, SettingsSheet& sheet, QString* error)
{
    // Clears the slots, the channels and the identifier, but not the file name or the saved flags.
    sheet.ClearSheet(true, true);
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    Reader in;
    // A null document means the text didn't parse; the offset is the parser's position in the
    // UTF-8 bytes, not in characters.
    if (doc.isNull()) {
        in.fail(QStringLiteral("offset %1").arg(parseError.offset), parseError.errorString());
    } else if (!doc.isObject()) {
        in.fail(QStringLiteral("top level"), QStringLiteral("must be an object"));
    } else {
        in.document(doc.object(), sheet);
    }
    // The results of the calls above are not kept, because a failure in any branch leaves its text
    // in the reader.
    if (!in.error().isEmpty()) {
        if (error)
            *error = in.error();
        return false;
    }
    return true;
}

} // namespace SheetJson
