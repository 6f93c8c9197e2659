#pragma once

#include <QString>

#include <cstdint>

struct ChannelRecord;
struct RemoteRecord;

// The texts the merge shows: the replace questions and the warning about a
// remote already in the sheet. Kept together so the language files can take
// them over in one place.
namespace SearchTexts {

// channel counted from 1; times shown in seconds with one decimal.
QString channelQuestion(int channel, const ChannelRecord& sheet, const ChannelRecord& file);
// position counted from 1; serials in signed decimal, "Tak"/"Nie" for the
// copy lock and "K%i " for each channel a button drives.
QString remoteQuestion(int position, const RemoteRecord& sheet, const RemoteRecord& file);
QString duplicateWarning(int position);

} // namespace SearchTexts
