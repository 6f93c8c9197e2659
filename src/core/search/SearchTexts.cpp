#include "core/search/SearchTexts.h"

#include "core/sheet/ChannelRecord.h"
#include "core/sheet/RemoteRecord.h"

namespace SearchTexts {

namespace {

// The formats as the language files hold them (printf style, UTF-8 here).
const char ChannelQuestion[] = "Czy chcesz zastąpić nastawy kanału w arkuszu %i nowymi nastawami z pliku?\n"
                               "Arkusz:\n  Czas: %5.1f\nPlik:\n  Czas: %5.1f";
const char RemoteQuestion[] = "Czy chcesz zastąpić nastawy pilota w arkuszu %i nowymi nastawami z pliku?\n"
                              "Arkusz:\n"
                              "  Nr seryjny pilota:   %i\n"
                              "  Blokada kopiowania:   %s\n"
                              "  Przycisk 1:   %s\n"
                              "  Przycisk 2:   %s\n"
                              "  Przycisk 3:   %s\n"
                              "  Przycisk 4:   %s\n"
                              "Plik:\n"
                              "  Nr seryjny pilota:   %i\n"
                              "  Blokada kopiowania:   %s\n"
                              "  Przycisk 1:   %s\n"
                              "  Przycisk 2:   %s\n"
                              "  Przycisk 3:   %s\n"
                              "  Przycisk 4:   %s";
const char DuplicateWarning[] =
    "Pomijam pozycję %i, z pliku ponieważ zawiera ona pilota, który jest już w arkuszu";

const char* lockText(const RemoteRecord& r)
{
    return r.CopyLock != 0 ? "Tak" : "Nie";
}

// "K1 K3 " for a button driving channels 1 and 3; empty for none.
QByteArray buttonText(std::uint16_t channels)
{
    QByteArray text;
    for (int c = 0; c < 4; ++c)
        if (channels & (1u << c))
            text += "K" + QByteArray::number(c + 1) + ' ';
    return text;
}

} // namespace

QString channelQuestion(int channel, const ChannelRecord& sheet, const ChannelRecord& file)
{
    return QString::asprintf(ChannelQuestion, channel, sheet.Time / 10.0, file.Time / 10.0);
}

QString remoteQuestion(int position, const RemoteRecord& sheet, const RemoteRecord& file)
{
    const QByteArray s[4] = {buttonText(sheet.ButtonChannels[0]), buttonText(sheet.ButtonChannels[1]),
                             buttonText(sheet.ButtonChannels[2]), buttonText(sheet.ButtonChannels[3])};
    const QByteArray f[4] = {buttonText(file.ButtonChannels[0]), buttonText(file.ButtonChannels[1]),
                             buttonText(file.ButtonChannels[2]), buttonText(file.ButtonChannels[3])};
    return QString::asprintf(RemoteQuestion, position,
                             static_cast<int>(static_cast<std::int32_t>(sheet.SerialWord)), lockText(sheet),
                             s[0].constData(), s[1].constData(), s[2].constData(), s[3].constData(),
                             static_cast<int>(static_cast<std::int32_t>(file.SerialWord)), lockText(file),
                             f[0].constData(), f[1].constData(), f[2].constData(), f[3].constData());
}

QString duplicateWarning(int position)
{
    return QString::asprintf(DuplicateWarning, position);
}

} // namespace SearchTexts
