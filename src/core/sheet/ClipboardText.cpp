#include "core/sheet/ClipboardText.h"

namespace ClipboardText {

QByteArray line(const RemoteRecord& record)
{
    QByteArray flags;
    flags.reserve(20);
    for (std::uint16_t channels : record.ButtonChannels)
        for (int channel = 0; channel < 4; ++channel) {
            flags.append((channels >> channel) & 1u ? 'T' : 'N');
            if (channel == 3)
                flags.append(' ');
        }
    // A line break in a description (a file or another program may hold
    // one) would split the remote's line in two.
    QByteArray text = record.Description.bytes();
    text.replace('\r', ' ').replace('\n', ' ');
    text += "; ";
    text += QByteArray::number(record.SerialWord);
    text += "; ";
    text += QByteArray::number(record.Counter);
    text += "; ";
    text += flags;
    text += "\r\n";
    return text;
}

QByteArray lines(const QList<RemoteRecord>& records)
{
    QByteArray text;
    text.reserve(records.size() * 300);
    for (const RemoteRecord& record : records)
        text += line(record);
    return text;
}

} // namespace ClipboardText
