// The sheet report of a full sheet (704 remotes, some descriptions long
// enough to wrap; offscreen): written as a PDF file (target <= 1 s) and its
// preview window opened until its first page is painted (target <= 0.5 s). Each is the
// median of several runs, printed with its ratio to the target.
#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/report/ReportContent.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "gui/report/TRaportForm.h"
#include "paint/ReportPdf.h"

namespace {

constexpr double PdfTargetS = 1.0;
constexpr double PreviewTargetS = 0.5;
constexpr int Runs = 5;

void fill(SheetDocument& document)
{
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        RemoteRecord r;
        r.SerialWord = SerialWord::make(std::uint32_t(100000 + slot * 37), slot % 9 == 0);
        r.ButtonChannels = {std::uint16_t(slot % 16), std::uint16_t((slot / 16) % 16), 5, 15};
        r.CopyLock = slot % 2;
        QString description = QStringLiteral("Mieszkanie %1 – Zażółć gęślą jaźń").arg(slot + 1);
        if (slot % 10 == 3)
            description = description.repeated(6); // wraps over several lines
        r.Description.assign(description);
        document.setRemote(slot, r);
    }
}

double median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void report(const char* what, double seconds, double target)
{
    const double ratio = seconds / target;
    std::printf("%s: %.3f s, ratio %.3f to the target %.2f s (target ratio <= 1) %s\n", what, seconds, ratio,
                target, ratio <= 1.0 ? "OK" : "ABOVE TARGET");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SheetDocument document;
    fill(document);
    QTemporaryDir dir;

    std::vector<double> pdf;
    int pages = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const ReportContent content = ReportContent::prepare(ReportLayout::sheetReport(), document.sheet(),
                                                             QDateTime::currentDateTime());
        QString error;
        if (!ReportPdf::write(content, dir.filePath(QStringLiteral("full.pdf")), &error)) {
            std::fprintf(stderr, "bench_report: %s\n", qPrintable(error));
            return 1;
        }
        pdf.push_back(double(clock.nsecsElapsed()) / 1e9);
    }

    std::vector<double> preview;
    TRaportForm window(document);
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        window.show();
        QCoreApplication::processEvents();
        window.grab(); // the window painted, the first page with it
        pages = window.preview()->pageCount();
        preview.push_back(double(clock.nsecsElapsed()) / 1e9);
        window.hide();
        QCoreApplication::processEvents();
    }

    std::printf("full sheet: %d remotes, %d pages\n", SettingsSheet::RemoteCount, pages);
    report("report of a full sheet to PDF", median(pdf), PdfTargetS);
    report("report window opening until its first page is painted", median(preview), PreviewTargetS);
    return 0;
}
