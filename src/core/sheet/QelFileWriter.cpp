/*
 * Lays a whole sheet out in memory as tagged records and hands the bytes to SafeSave for the
 * target path. Records of one kind go out in slot order and none is skipped, because the n-th
 * record of a kind belongs to slot n when the file is read. A failed save becomes a
 * QelFormat::Error holding the message, the path and the writing flag; the overload taking a
 * QString words that error at once.
 */
#include "core/sheet/QelFileWriter.h"

#include "core/sheet/ByteWriter.h"
#include "core/sheet/QelFormat.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/SafeSave.h"

using namespace QelFormat;

namespace {

// The file's fields: the writer's, plus tagged records.
class Output : public ByteWriter
{
public:
    using ByteWriter::ByteWriter;

    void record(std::uint16_t tag, std::uint16_t length)
    {
        u16(tag);
        u16(length);
    }
    // An empty text still gets its four-byte header with length 0, so the texts after it keep
    // their slots. The length field has 16 bits, so bytes must not exceed 65535.
    void text(std::uint16_t tag, std::string_view bytes)
    {
        record(tag, std::uint16_t(bytes.size()));
        raw(bytes.data(), qsizetype(bytes.size()));
    }
};

// Packs the four channel masks into one word, button b in bits 4b to 4b+3: masks 1, 2, 4, 8 give
// 0x8421. The & 0x0F keeps higher bits out of the next button's part.
std::uint16_t buttonMap(const RemoteRecord& r)
{
    std::uint16_t map = 0;
    for (std::size_t b = 0; b < r.ButtonChannels.size(); ++b)
        map = std::uint16_t(map | ((r.ButtonChannels[b] & 0x0F) << (4 * b)));
    return map;
}

QelFormat::Error failureError(const SafeSave& saver)
{
    const QString& cause = saver.errorString();
    switch (saver.failure()) {
    case SafeSave::Failure::InvalidName:
        return invalidName(cause);
    case SafeSave::Failure::NotAFile:
    case SafeSave::Failure::Open:
        return openFailedForWriting(cause);
    case SafeSave::Failure::Write:
        return writeFailed(cause);
    // None shares this answer, so the result is an error that is not null whatever the saver
    // reports.
    case SafeSave::Failure::Commit:
    case SafeSave::Failure::None:
        break;
    }
    return closeFailed(cause);
}

} // namespace

QByteArray QelFileWriter::toBytes(const SettingsSheet& sheet)
{
    Output out(EmptySheetSize + 704 * 255 + 4 * 200 + 255);
    out.record(TagHeader, 2);
    out.u16(FileVersion);

    for (std::size_t slot = 0; slot < sheet.Remotes.size(); ++slot) {
        const RemoteRecord& r = sheet.Remotes[slot];
        // The length covers the slot index alone; the four sub-records follow with headers of
        // their own, 33 bytes a slot in all.
        out.record(TagRemote, EntryIndexSize);
        out.u32(std::uint32_t(slot));
        out.record(SubSerialWord, 4);
        out.u32(r.SerialWord);
        out.record(SubCounter, 2);
        out.u16(r.Counter);
        out.record(SubButtonMap, 2);
        out.u16(buttonMap(r));
        out.record(SubCopyLock, 1);
        out.u8(r.isCopyLocked() ? 1 : 0);
    }
    for (std::size_t channel = 0; channel < sheet.Channels.size(); ++channel) {
        const ChannelRecord& c = sheet.Channels[channel];
        out.record(TagChannel, EntryIndexSize);
        out.u32(std::uint32_t(channel));
        out.record(SubTime, 2);
        out.u16(c.Time);
        out.record(SubTransient, 1);
        out.u8(c.Transient != 0 ? 1 : 0);
        out.record(SubDoublePress, 1);
        out.u8(c.DoublePress != 0 ? 1 : 0);
    }
    for (const RemoteRecord& r : sheet.Remotes)
        out.text(TagRemoteDescription, r.Description.view());
    for (const ChannelRecord& c : sheet.Channels)
        out.text(TagChannelDescription, c.Description.view());
    out.text(TagIdentifier, sheet.Identifier.view());
    return out.take();
}

bool QelFileWriter::write(const QString& path, const SettingsSheet& sheet, QString* error)
{
    // The caller's string is touched only on failure, while the overload below also resets its
    // error on success.
    Error failure;
    const bool written = write(path, sheet, failure);
    if (!written && error)
        *error = text(failure);
    return written;
}

bool QelFileWriter::write(const QString& path, const SettingsSheet& sheet, Error& error)
{
    SafeSave saver(path);
    if (saver.save(toBytes(sheet))) {
        error = Error{};
        return true;
    }
    error = failureError(saver);
    error.path = path;
    error.writing = true;
    return false;
}
