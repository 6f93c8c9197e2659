// Any bytes given to the spreadsheet-list import end in a plan or an error
// text; every planned row lands in a free slot with a serial the sheet did
// not hold, and the applied sheet exported and imported again gives the same
// remotes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetCsvExport.h"
#include "core/sheet/SheetCsvImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray csv(reinterpret_cast<const char*>(data), qsizetype(size));
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->Remotes[1].SerialWord = 1000;
    for (auto placement : {SheetCsvImport::Placement::Slots, SheetCsvImport::Placement::Free}) {
        SheetCsvImport import;
        if (!import.plan(*sheet, csv, placement)) {
            if (import.errorString().isEmpty())
                std::abort();
            continue;
        }
        auto applied = std::make_unique<SettingsSheet>(*sheet);
        for (const SheetCsvImport::Row& row : import.rows())
            if (row.slot < 0 || row.slot >= SettingsSheet::RemoteCount ||
                !applied->Remotes[std::size_t(row.slot)].isEmpty() || row.record.isEmpty() ||
                SerialWord::serial(row.record.SerialWord) == 1000)
                std::abort();
        import.apply(*applied);
        const QByteArray again = SheetCsvExport::write(*applied, SheetCsvColumns::english(), u',', false);
        auto empty = std::make_unique<SettingsSheet>();
        SheetCsvImport second;
        if (!second.plan(*empty, again, SheetCsvImport::Placement::Slots) || !second.refused().isEmpty())
            std::abort();
        second.apply(*empty);
        for (std::size_t slot = 0; slot < empty->Remotes.size(); ++slot) {
            RemoteRecord expected = applied->Remotes[slot];
            if (expected.isEmpty())
                expected = RemoteRecord();
            expected.Marked = 0;
            for (auto& b : expected.ButtonChannels)
                b &= 0x0F;
            if (!(empty->Remotes[slot] == expected))
                std::abort();
        }
    }
    return 0;
}
