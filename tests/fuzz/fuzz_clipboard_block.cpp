// Any bytes on the clipboard under the program's format name: the reader
// takes only whole records (at most 704) and never reads past the block;
// what it takes is written and read back to the same records, and its text
// form is made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/sheet/ClipboardBlock.h"
#include "core/sheet/ClipboardText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<RemoteRecord> records = ClipboardBlock::read(block);
    const qsizetype whole = block.size() < 4 ? 0 : (block.size() - 4) / ClipboardBlock::RecordSize;
    if (records.size() > ClipboardBlock::MaxRecords || records.size() > whole)
        std::abort();
    const QByteArray written = ClipboardBlock::write(records);
    if (written.size() != ClipboardBlock::BlockSize || ClipboardBlock::read(written) != records)
        std::abort();
    const QByteArray text = ClipboardText::lines(records);
    if (text.count("\r\n") != records.size())
        std::abort();
    return 0;
}
