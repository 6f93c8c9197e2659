/*
 * Builds the merge's questions and its warning from numbered texts, filling in values from the
 * sheet's record and the file's record. The helpers turn a lock or a channel mask into UTF-8
 * pieces, which the remote question then joins.
 */
#include "core/search/SearchTexts.h"

#include "core/language/Texts.h"
#include "core/sheet/ChannelRecord.h"
#include "core/sheet/RemoteRecord.h"

namespace SearchTexts {

namespace {

// The copy lock as the sheet's side and the file's side of the question say it.
QByteArray lockText(const RemoteRecord& r, bool file)
{
    // Any nonzero CopyLock counts as locked. The sheet's side uses texts 95 and 96, the file's
    // side 97 and 98.
    return Texts::text(r.CopyLock != 0 ? (file ? 97 : 95) : (file ? 98 : 96)).toUtf8();
}

// "K1 K3 " for a button driving channels 1 and 3; empty for none.
QByteArray buttonText(std::uint16_t channels)
{
    QByteArray text;
    for (int c = 0; c < 4; ++c)
        if (channels & (1u << c))
            text += Texts::format(94, c + 1).toUtf8();
    return text;
}

} // namespace

QString channelQuestion(int channel, const ChannelRecord& sheet, const ChannelRecord& file)
{
    // Time is held in tenths of a second, so 15 is passed as 1.5.
    return Texts::format(92, channel, sheet.Time / 10.0, file.Time / 10.0);
}

QString remoteQuestion(int position, const RemoteRecord& sheet, const RemoteRecord& file)
{
    // These arrays own the bytes that constData points to below, so they must live until format
    // returns.
    const QByteArray s[4] = {buttonText(sheet.ButtonChannels[0]), buttonText(sheet.ButtonChannels[1]),
                             buttonText(sheet.ButtonChannels[2]), buttonText(sheet.ButtonChannels[3])};
    const QByteArray f[4] = {buttonText(file.ButtonChannels[0]), buttonText(file.ButtonChannels[1]),
                             buttonText(file.ButtonChannels[2]), buttonText(file.ButtonChannels[3])};
    const QByteArray sheetLock = lockText(sheet, false);
    const QByteArray fileLock = lockText(file, true);
    // The arguments must keep the order and types text 99 expects: position, then serial, lock and
    // four buttons for the sheet, then the same for the file. The serial goes through int32, so
    // 0xFFFFFFFE shows as -2.
    return Texts::format(99, position, static_cast<int>(static_cast<std::int32_t>(sheet.SerialWord)),
                         sheetLock.constData(), s[0].constData(), s[1].constData(), s[2].constData(),
                         s[3].constData(), static_cast<int>(static_cast<std::int32_t>(file.SerialWord)),
                         fileLock.constData(), f[0].constData(), f[1].constData(), f[2].constData(),
                         f[3].constData());
}

QString duplicateWarning(int position)
{
    return Texts::format(93, position);
}

} // namespace SearchTexts
