// The description search over 10,000 settings files (about 26 KB each, many
// remotes with descriptions, in nested folders): `corvald-cli search` timed
// against `cat` of the same files in the same run, both with a warm cache.
// Targets: at least 10,000 files/s, and at most 2 times cat's time; the
// same for finding one remote's serial across the files.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"

namespace {

constexpr int Files = 10000;
constexpr int Runs = 5;
constexpr double FilesPerSecondTarget = 10000.0;
constexpr double CatRatioTarget = 2.0;

// File n's sheet: 200 remotes with descriptions, a share of them in common
// with the other files so scores spread.
void fillSheet(SettingsSheet& s, int n)
{
    s.ClearSheet(true, true);
    for (int i = 0; i < 200; ++i) {
        RemoteRecord& r = s.Remotes[std::size_t(i)];
        r.SerialWord = std::uint32_t(i % 3 == 0 ? 100000 + i : 200000 + n * 211 + i);
        r.Counter = std::uint16_t(n + i);
        r.ButtonChannels = {1, 2, 4, std::uint16_t((n + i) % 16)};
        r.CopyLock = i % 2;
        r.Description.assign(QStringLiteral("Lok. %1 p.%2").arg(n % 400).arg(i));
    }
    for (int c = 0; c < 4; ++c) {
        s.Channels[std::size_t(c)].Time = std::uint16_t(5 + (n + c) % 3);
        s.Channels[std::size_t(c)].Description.assign(QStringLiteral("Brama %1").arg(c + 1));
    }
    s.Identifier.assign(QStringLiteral("Osiedle %1").arg(n));
}

// Wall time of one run of a command, in seconds; negative when it failed.
double timed(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1.0;
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("archiwum"));
    auto sheet = std::make_unique<SettingsSheet>();
    qint64 bytes = 0;
    for (int n = 0; n < Files; ++n) {
        const QString folder = QStringLiteral("%1/rok%2/klient%3")
                                   .arg(root)
                                   .arg(n / 1000)
                                   .arg((n / 100) % 10, 2, 10, QChar(u'0'));
        if (n % 100 == 0)
            QDir().mkpath(folder);
        fillSheet(*sheet, n);
        const QByteArray data = QelFileWriter::toBytes(*sheet);
        QFile f(QStringLiteral("%1/nastawy%2.qel").arg(folder).arg(n));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
            std::fprintf(stderr, "bench_search: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        bytes += data.size();
    }
    fillSheet(*sheet, Files / 2);
    const QString sheetPath = dir.filePath(QStringLiteral("arkusz.qel"));
    if (!QelFileWriter::write(sheetPath, *sheet)) {
        std::fprintf(stderr, "bench_search: cannot write the sheet\n");
        return 1;
    }

    const QString cli = QStringLiteral(CORVALD_BIN_DIR "/corvald-cli");
    const QStringList search{QStringLiteral("search"), QStringLiteral("--sheet"), sheetPath, root};
    // A remote every file holds, so every file has a hit to report.
    const QStringList serial{QStringLiteral("search"), QStringLiteral("--serial"), QStringLiteral("100003"),
                             root};
    const QStringList cat{QStringLiteral("-c"),
                          QStringLiteral("find '%1' -type f -exec cat {} + > /dev/null").arg(root)};
    // Warm the cache (and the program's libraries) once, untimed.
    if (timed(QStringLiteral("/bin/sh"), cat) < 0 || timed(cli, search) < 0 || timed(cli, serial) < 0) {
        std::fprintf(stderr, "bench_search: the search or cat failed\n");
        return 1;
    }
    std::vector<double> searchTimes;
    std::vector<double> serialTimes;
    std::vector<double> catTimes;
    for (int i = 0; i < Runs; ++i) {
        catTimes.push_back(timed(QStringLiteral("/bin/sh"), cat));
        searchTimes.push_back(timed(cli, search));
        serialTimes.push_back(timed(cli, serial));
    }
    const double s = median(searchTimes);
    const double c = median(catTimes);
    const double rate = Files / s;
    const double ratio = s / c;
    std::printf("%d files, %.0f MB, warm cache, median of %d runs\n", Files, double(bytes) / 1e6, Runs);
    std::printf("  corvald-cli search  %.3f s  %.0f files/s (target >= %.0f) %s\n", s, rate,
                FilesPerSecondTarget, rate >= FilesPerSecondTarget ? "ok" : "MISSED");
    std::printf("  cat                 %.3f s\n", c);
    std::printf("  ratio to cat        %.2f (target <= %.1f) %s\n", ratio, CatRatioTarget,
                ratio <= CatRatioTarget ? "ok" : "MISSED");
    const double f = median(serialTimes);
    std::printf("  search --serial     %.3f s  %.0f files/s (target >= %.0f) %s, ratio to cat %.2f (target "
                "<= %.1f) %s\n",
                f, Files / f, FilesPerSecondTarget, Files / f >= FilesPerSecondTarget ? "ok" : "MISSED",
                f / c, CatRatioTarget, f / c <= CatRatioTarget ? "ok" : "MISSED");
    return 0;
}
