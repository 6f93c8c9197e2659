// A spreadsheet list of 704 remotes with descriptions planned against an
// empty sheet and applied (target <= 100 ms), and the export of a full
// sheet for comparison. Best of 9 runs.
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetCsvExport.h"
#include "core/sheet/SheetCsvImport.h"

namespace {

constexpr double ImportTargetMs = 100.0;

// Times each run separately and keeps the fastest, so a run slowed by other processes does not
// count. The work is repeated, so it must give the same result each time.
double bestOf(int runs, const auto& work)
{
    // Far above any real time, so the first run always replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main()
{
    auto full = std::make_unique<SettingsSheet>();
    for (int i = 0; i < SettingsSheet::RemoteCount; ++i) {
        RemoteRecord& r = full->Remotes[std::size_t(i)];
        r.SerialWord = SerialWord::make(std::uint32_t(2300000 + i), i % 3 == 0);
        // Quotes, a comma, a semicolon and Polish letters make the text pass through CSV quoting
        // and encoding.
        r.Description.assign(QStringLiteral("Mieszkanie %1, klatka \"B\"; właściciel Żółkiewski").arg(i + 1));
        r.ButtonChannels = {1, 2, 5, 15};
        r.CopyLock = i % 2;
        // At most 703 * 13 = 9139 for 704 remotes, so the cast loses nothing.
        r.Counter = std::uint16_t(i * 13);
    }
    QByteArray csv;
    // Must run before the import, which reads the text left by the last run.
    const double exportMs = bestOf(9, [&] { csv = SheetCsvExport::write(*full, SheetCsvColumns::polish()); });
    int added = 0;
    // A new sheet and importer per run keep the target empty; creating and destroying them is
    // timed too.
    const double importMs = bestOf(9, [&] {
        auto sheet = std::make_unique<SettingsSheet>();
        SheetCsvImport import;
        import.plan(*sheet, csv, SheetCsvImport::Placement::Slots);
        import.apply(*sheet);
        added = int(import.rows().size());
    });
    // The row count keeps a quick but incomplete import from passing: 703 rows fail at any speed.
    const bool ok = importMs <= ImportTargetMs && added == SettingsSheet::RemoteCount;
    std::printf("CSV import of %d rows (%lld bytes): %.3f ms (target <= %.0f ms, %.1f%% of it) %s\n", added,
                static_cast<long long>(csv.size()), importMs, ImportTargetMs,
                100.0 * importMs / ImportTargetMs, ok ? "OK" : "ABOVE TARGET");
    std::printf("(for comparison) CSV export of a full sheet: %.3f ms\n", exportMs);
    return ok ? 0 : 1;
}
