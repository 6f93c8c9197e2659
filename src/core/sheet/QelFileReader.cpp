#include "core/sheet/QelFileReader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "core/sheet/LittleEndian.h"
#include "core/sheet/QelFormat.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/ErrnoText.h"
#include "core/shell/FileNameBytes.h"

using namespace QelFormat;

namespace {

// Files above this size are mapped rather than copied into memory: a stray
// huge file in a searched folder must not exhaust memory.
constexpr qint64 MapThreshold = 64 * 1024 * 1024;

// A bounds-checked read position in the file's bytes.
class Cursor
{
public:
    // Empty data gives two equal pointers, so remaining() is 0 and the first take of a byte or
    // more fails.
    explicit Cursor(QByteArrayView data)
        : m_pos(reinterpret_cast<const std::uint8_t*>(data.data())), m_end(m_pos + data.size())
    {
    }

    std::size_t remaining() const { return std::size_t(m_end - m_pos); }
    // n bytes, or nullptr (and the cursor at the end) when fewer are left.
    const std::uint8_t* take(std::size_t n)
    {
        // Compares counts instead of forming m_pos + n, which could point beyond the end for a
        // large n. Taking 0 bytes right after a record header succeeds, so a record with an empty
        // text may close the file.
        if (remaining() < n) {
            m_pos = m_end;
            return nullptr;
        }
        const std::uint8_t* at = m_pos;
        m_pos += n;
        return at;
    }

private:
    const std::uint8_t* m_pos;
    const std::uint8_t* m_end;
};

// The 4 bytes before each payload are two little-endian words: 34 12 02 00 is tag 0x1234 with a
// 2-byte payload.
struct RecordHeader
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
};

RecordHeader headerAt(const std::uint8_t* p)
{
    return {LittleEndian::get16(p), LittleEndian::get16(p + 2)};
}

// One sub-record of an entry: its tag and length must be the expected ones.
// Returns the payload, or nullptr with *error set.
const std::uint8_t* takeSubRecord(Cursor& in, std::uint16_t tag, std::uint16_t length,
                                  QelFormat::Error* error)
{
    const std::uint8_t* h = in.take(RecordHeaderSize);
    if (!h) {
        *error = readWriteFailed(noErrorText());
        return nullptr;
    }
    const RecordHeader header = headerAt(h);
    // The length must match exactly, since callers read the payload at fixed widths without a
    // check of their own. A mismatch is reported as unexpected data, a cut file as a failed read.
    if (header.tag != tag || header.length != length) {
        *error = unexpectedData();
        return nullptr;
    }
    const std::uint8_t* payload = in.take(length);
    if (!payload)
        *error = readWriteFailed(noErrorText());
    return payload;
}

// The entry's own payload: the 4-byte index, written but not used on reading.
bool takeEntryIndex(Cursor& in, const RecordHeader& header, QelFormat::Error* error)
{
    if (header.length != EntryIndexSize) {
        *error = unexpectedData();
        return false;
    }
    // The slot comes from the entry's position among its kind, so entries carrying other indexes
    // still load in file order.
    if (!in.take(EntryIndexSize)) {
        *error = readWriteFailed(noErrorText());
        return false;
    }
    return true;
}

// Records beyond the sheet's slots or channels are read in full (so the
// records after them stay in step) into a scratch record and dropped.
bool readRemote(Cursor& in, const RecordHeader& header, RemoteRecord& r, QelFormat::Error* error)
{
    if (!takeEntryIndex(in, header, error))
        return false;
    // All four payloads are fetched before r is touched, so an entry cut in the middle is neither
    // stored nor counted, and parseInto then clears its slot.
    const std::uint8_t* serial = takeSubRecord(in, SubSerialWord, 4, error);
    if (!serial)
        return false;
    const std::uint8_t* counter = takeSubRecord(in, SubCounter, 2, error);
    if (!counter)
        return false;
    const std::uint8_t* map = takeSubRecord(in, SubButtonMap, 2, error);
    if (!map)
        return false;
    const std::uint8_t* lock = takeSubRecord(in, SubCopyLock, 1, error);
    if (!lock)
        return false;
    r.SerialWord = LittleEndian::get32(serial);
    r.Counter = LittleEndian::get16(counter);
    const std::uint16_t buttons = LittleEndian::get16(map);
    // Four bits per button, lowest first: 0x4321 gives button 0 the value 1, button 1 the value 2
    // and so on.
    for (std::size_t b = 0; b < r.ButtonChannels.size(); ++b)
        r.ButtonChannels[b] = std::uint16_t((buttons >> (4 * b)) & 0x0F);
    r.CopyLock = *lock != 0 ? 1 : 0;
    return true;
}

bool readChannel(Cursor& in, const RecordHeader& header, ChannelRecord& c, QelFormat::Error* error)
{
    if (!takeEntryIndex(in, header, error))
        return false;
    const std::uint8_t* time = takeSubRecord(in, SubTime, 2, error);
    if (!time)
        return false;
    // A time-only entry ends after its time; the channel's transient and double press values stay
    // as they were.
    if (header.tag == TagChannelTimeOnly) {
        c.Time = LittleEndian::get16(time);
        return true;
    }
    const std::uint8_t* transient = takeSubRecord(in, SubTransient, 1, error);
    if (!transient)
        return false;
    const std::uint8_t* doublePress = takeSubRecord(in, SubDoublePress, 1, error);
    if (!doublePress)
        return false;
    c.Time = LittleEndian::get16(time);
    c.Transient = *transient != 0 ? 1 : 0;
    c.DoublePress = *doublePress != 0 ? 1 : 0;
    return true;
}

// A view into the file's bytes without a copy, valid only as long as the buffer or mapping behind
// it.
std::string_view textAt(const std::uint8_t* p, std::size_t n)
{
    return std::string_view(reinterpret_cast<const char*>(p), n);
}

// The system's text for a file that could not be opened.
QString openFailureText(const QFile& file)
{
    if (QFileInfo(file.fileName()).isDir())
        return errnoText(EISDIR);
    const QString text = file.errorString();
    return text.isEmpty() ? errnoText(ENOENT) : text;
}

} // namespace

bool QelFileReader::read(const QString& path, SettingsSheet& sheet)
{
    m_error = {};
    m_version = 0;
    m_newerVersion = false;
    m_held = {};

    if (m_regularFilesOnly) {
        // Looked at before it is opened: opening a pipe waits for a writer.
        const QFileInfo info(path);
        if (info.exists() && !info.isFile() && !info.isDir()) {
            clearRemotesFrom(sheet, 0, 0);
            return fail(notRegularFile(), path);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clearRemotesFrom(sheet, 0, 0);
        // A name whose bytes are not UTF-8 never opens under its text: it is
        // named with its bytes, not called missing.
        if (const QString undecoded = FileNameBytes::undecodedPath(path); !undecoded.isEmpty())
            return fail(nameNotUtf8(), undecoded);
        return fail(openFailed(openFailureText(file)), path);
    }
    sheet.Identifier.clear();

    QByteArrayView data;
    const uchar* mapped = nullptr;
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > MapThreshold)
        mapped = file.map(0, size);
    if (mapped) {
        data = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
    } else if (file.isSequential()) {
        // A pipe or device has no size and may never end: read a bounded amount.
        m_buffer = file.read(MapThreshold + 1);
        if (file.error() == QFileDevice::NoError && m_buffer.size() > MapThreshold) {
            clearRemotesFrom(sheet, 0, 0);
            return fail(unexpectedError(errnoText(EFBIG)), path);
        }
    } else {
        // Into the buffer kept from the last file: no allocation per file.
        m_buffer.resize(size);
        const qint64 got = file.read(m_buffer.data(), size);
        m_buffer.resize(qMax<qint64>(got, 0));
        // A file that grew since its size was taken (or a /proc file, which
        // says 0) is read to its end, within the same bound as a pipe.
        if (got == size) {
            char more[4096];
            qint64 extra = 0;
            while ((extra = file.read(more, qint64(sizeof more))) > 0) {
                m_buffer.append(more, qsizetype(extra));
                if (m_buffer.size() > MapThreshold) {
                    clearRemotesFrom(sheet, 0, 0);
                    return fail(unexpectedError(errnoText(EFBIG)), path);
                }
            }
        }
    }
    if (!mapped && file.error() != QFileDevice::NoError) {
        clearRemotesFrom(sheet, 0, 0);
        return fail(unexpectedError(file.errorString()), path);
    }
    if (!mapped)
        data = m_buffer;
    return parseInto(data, sheet, path);
}

bool QelFileReader::readData(QByteArrayView data, const QString& path, SettingsSheet& sheet)
{
    m_error = {};
    m_version = 0;
    m_newerVersion = false;
    m_held = {};
    sheet.Identifier.clear();
    return parseInto(data, sheet, path);
}

bool QelFileReader::parseInto(QByteArrayView data, SettingsSheet& sheet, const QString& path)
{
    m_held = {};
    QelFormat::Error error;
    const bool parsed = parse(data, sheet, &error);
    // The slots not read are cleared afterwards rather than all of them
    // first: the same sheet, without writing every slot twice.
    clearRemotesFrom(sheet, m_held.remotes, m_held.remoteDescriptions);
    return parsed || fail(error, path);
}

// Numbers and texts have separate limits because the file keeps them in separate records. A file
// cut after 10 remote entries and before any description is cleared from slot 10 for the numbers
// and from slot 0 for the texts.
void QelFileReader::clearRemotesFrom(SettingsSheet& sheet, std::size_t numbers, std::size_t texts) const
{
    const RemoteRecord cleared;
    for (std::size_t s = 0; s < sheet.Remotes.size(); ++s) {
        RemoteRecord& r = sheet.Remotes[s];
        if (s >= numbers) {
            r.SerialWord = cleared.SerialWord;
            r.Counter = cleared.Counter;
            r.ButtonChannels = cleared.ButtonChannels;
            r.CopyLock = cleared.CopyLock;
        }
        // Cleared in every slot, read or not, since no record carries a mark.
        r.Marked = cleared.Marked;
        if (m_descriptionsWanted && s >= texts)
            r.Description.clear();
    }
}

bool QelFileReader::parse(QByteArrayView data, SettingsSheet& sheet, QelFormat::Error* error)
{
    Cursor in(data);
    const std::uint8_t* head = in.take(HeaderSize);
    if (!head) {
        *error = formatUnreadable(noErrorText());
        return false;
    }
    const RecordHeader fileHeader = headerAt(head);
    const std::uint16_t version = LittleEndian::get16(head + 4);
    if (fileHeader.tag != TagHeader || fileHeader.length != 2) {
        *error = unknownVersion(version);
        return false;
    }
    m_version = version;
    m_newerVersion = version > FileVersion;

    // Each count moves on once its record is whole; the two channel entry
    // kinds share one.
    std::size_t& remotes = m_held.remotes;
    std::size_t& channels = m_held.channels;
    std::size_t& remoteTexts = m_held.remoteDescriptions;
    std::size_t& channelTexts = m_held.channelDescriptions;
    while (in.remaining() > 0) {
        const std::uint8_t* h = in.take(RecordHeaderSize);
        if (!h) {
            *error = unexpectedEnd(noErrorText());
            return false;
        }
        const RecordHeader header = headerAt(h);
        switch (header.tag) {
        case TagRemote: {
            RemoteRecord scratch;
            RemoteRecord& r = remotes < sheet.Remotes.size() ? sheet.Remotes[remotes] : scratch;
            if (!readRemote(in, header, r, error))
                return false;
            ++remotes;
            break;
        }
        case TagChannel:
        case TagChannelTimeOnly: {
            ChannelRecord scratch;
            ChannelRecord& c = channels < sheet.Channels.size() ? sheet.Channels[channels] : scratch;
            if (!readChannel(in, header, c, error))
                return false;
            ++channels;
            break;
        }
        case TagRemoteDescription: {
            if (header.length > DescriptionText::maxLength) {
                *error = descriptionTooLong();
                return false;
            }
            const std::uint8_t* text = in.take(header.length);
            if (!text) {
                *error = readWriteFailed(noErrorText());
                return false;
            }
            if (m_descriptionsWanted && remoteTexts < sheet.Remotes.size())
                sheet.Remotes[remoteTexts].Description.assignBytes(textAt(text, header.length));
            ++remoteTexts;
            break;
        }
        case TagChannelDescription: {
            if (header.length > ChannelText::maxLength) {
                *error = channelDescriptionTooLong();
                return false;
            }
            const std::uint8_t* text = in.take(header.length);
            if (!text) {
                *error = readWriteFailed(noErrorText());
                return false;
            }
            if (m_descriptionsWanted && channelTexts < sheet.Channels.size())
                sheet.Channels[channelTexts].Description.assignBytes(textAt(text, header.length));
            ++channelTexts;
            break;
        }
        case TagIdentifier: {
            if (header.length > DescriptionText::maxLength) {
                *error = identifierTooLong();
                return false;
            }
            const std::uint8_t* text = in.take(header.length);
            if (!text) {
                *error = identifierReadFailed(noErrorText());
                return false;
            }
            sheet.Identifier.assignBytes(textAt(text, header.length));
            m_held.identifier = true;
            break;
        }
        default:
            if (!in.take(header.length)) {
                *error = skippedRecordCut(header.tag, noErrorText());
                return false;
            }
            break;
        }
    }
    return true;
}

bool QelFileReader::fail(QelFormat::Error error, const QString& path)
{
    error.path = path;
    m_error = std::move(error);
    return false;
}
