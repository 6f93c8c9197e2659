// Comparing two full sheets (704 occupied slots, every one of them
// different in several fields) and showing the differences in the compare
// window: the comparison alone, and compared and shown (the window's
// refresh and its first paint, offscreen). Target for compared and shown:
// <= 50 ms. Google Benchmark measures; the figure is printed with its ratio.
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/compare/ComparisonRows.h"
#include "core/compare/SheetComparison.h"
#include "core/edit/SheetEdits.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "gui/compare/CompareModel.h"
#include "gui/compare/TCompareForm.h"

namespace {

constexpr double TargetMs = 50.0;

std::shared_ptr<SettingsSheet> fullSheet(int variant)
{
    auto sheet = std::make_shared<SettingsSheet>();
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        RemoteRecord& r = sheet->Remotes[std::size_t(slot)];
        r.SerialWord = SerialWord::make(std::uint32_t(100000 + slot * 37 + variant), slot % 9 == 0);
        r.Counter = std::uint16_t(slot + variant);
        r.ButtonChannels = {std::uint16_t((slot + variant) % 16), std::uint16_t(slot / 16 % 16), 5, 15};
        r.CopyLock = (slot + variant) % 2;
        r.Description.assign(QStringLiteral("Mieszkanie %1 – wariant %2").arg(slot + 1).arg(variant));
    }
    sheet->Identifier.assign(QStringLiteral("Osiedle %1").arg(variant));
    return sheet;
}

// The mean time per iteration of each benchmark, kept as the console shows it.
class Reporter : public benchmark::ConsoleReporter
{
public:
    // Plain columns: scripts/bench's output is read in logs as often as on a terminal.
    Reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                lastMs[run.benchmark_name()] = run.real_accumulated_time * 1000.0 / double(run.iterations);
    }
    std::map<std::string, double> lastMs;
};

void compareOnly(benchmark::State& state)
{
    const ComparisonSide a = ComparisonSide::fromFile(fullSheet(0));
    const ComparisonSide b = ComparisonSide::fromFile(fullSheet(1));
    for (auto _ : state) {
        const SheetComparison comparison = SheetComparison::compare(a, b);
        const QList<ComparisonRow> rows = ComparisonRows(comparison);
        benchmark::DoNotOptimize(rows.size());
    }
}

// The window as the user meets it: the sheet against a file, each refresh
// compared afresh and painted.
void compareAndShow(benchmark::State& state)
{
    SheetDocument document;
    document.changeWhole([](SettingsSheet& sheet) { sheet = *fullSheet(0); });
    SheetEdits edits(document);
    ReceiverSession session(SerialPortFactory{});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("inny.qel"));
    if (!QelFileWriter::write(file, *fullSheet(1))) {
        state.SkipWithError("cannot write the file");
        return;
    }
    TCompareForm form({.document = document, .edits = edits, .session = session});
    form.resize(900, 700);
    form.setMode(TCompareForm::Mode::SheetFile);
    form.show();
    if (!form.setFirstFile(file)) {
        state.SkipWithError("cannot read the file");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.refresh();
        benchmark::DoNotOptimize(form.grab());
    }
    state.counters["rows"] = double(form.model()->rowCount());
}

} // namespace

BENCHMARK(compareOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(compareAndShow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto shown = reporter.lastMs.find("compareAndShow");
    if (shown == reporter.lastMs.end())
        return 1;
    const double ratio = shown->second / TargetMs;
    std::printf("704 differing slots compared and shown: %.2f ms, ratio %.3f to the target %.0f ms (target "
                "ratio <= 1) %s\n",
                shown->second, ratio, TargetMs, ratio <= 1.0 ? "OK" : "ABOVE TARGET");
    return 0;
}
