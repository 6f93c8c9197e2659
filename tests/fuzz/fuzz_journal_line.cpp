// Any line given to the journal's reader is an entry or none; an entry it
// takes is written back to a line that reads as the same entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/events/JournalLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<JournalEntry> entry = JournalLine::parse(line);
    if (!entry)
        return 0;
    const QByteArray again = JournalLine::format(*entry);
    if (!again.endsWith('\n') || again.count('\n') != 1)
        std::abort();
    const std::optional<JournalEntry> back = JournalLine::parse(QByteArrayView(again).chopped(1));
    if (!back || back->receiver != entry->receiver || back->identifier != entry->identifier ||
        back->file != entry->file || back->written != entry->written || back->kind != entry->kind ||
        back->outcome != entry->outcome)
        std::abort();
    return 0;
}
