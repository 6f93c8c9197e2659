#pragma once

#include <QByteArray>
#include <QList>

#include "core/sheet/RemoteRecord.h"

// The plain-text form of copied remotes, for other programs: one line per
// remote, "description; serial; counter; flags" and CR LF, in CP1250. The
// flags are 16 letters, T when a button switches a channel and N when not,
// button 1 channels 1 to 4 first, a space after every fourth. Line breaks
// in a description become spaces.
namespace ClipboardText {

QByteArray line(const RemoteRecord& record);
QByteArray lines(const QList<RemoteRecord>& records);

} // namespace ClipboardText
