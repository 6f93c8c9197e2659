// Reading the events list back: the last 5,000 events of a 1,000,000-line
// log (target <= 10 ms), against the same read of a 5,000-line log (the
// ratio shows the cost follows the tail read, not the file), and the peak
// memory of that read above the program's baseline (target <= 4 MB).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/events/EventLine.h"
#include "core/events/EventsLog.h"

namespace {

constexpr int Tail = 5000;
constexpr int BigLines = 1000000;
constexpr double TimeTargetMs = 10.0;
constexpr double MemoryTargetMb = 4.0;
constexpr int Runs = 25;

bool writeLog(const QString& path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(EventLine::header()) < 0)
        return false;
    EventRecord r;
    r.Year = 2024;
    r.Month = 5;
    r.Day = 7;
    r.Button = 3;
    r.ChannelMask = 0x9;
    QByteArray chunk;
    for (int i = 0; i < lines; ++i) {
        r.Hour = (i / 3600) % 24;
        r.Minute = (i / 60) % 60;
        r.Second = i % 60;
        r.Slot = 1 + i % 704;
        r.Description = "Pilot " + QByteArray::number(i % 704) + " brama wjazdowa";
        r.Serial = 0x40000000u + std::uint32_t(i);
        chunk += EventLine::format(r);
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size() && file.flush();
}

// Milliseconds of one read of the last Tail events, the median of Runs.
double medianReadMs(const QString& path)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        EventsLog log;
        QElapsedTimer clock;
        clock.start();
        const int n = log.LoadLast(path, Tail);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (n != Tail)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak memory of one read above the memory in use before it, in MB; -1
// when the kernel cannot reset the peak.
double peakAboveBaselineMb(const QString& path)
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const long baseline = statusKb("VmRSS");
    {
        EventsLog log;
        if (log.LoadLast(path, Tail) != Tail)
            return -1;
    }
    const long peak = statusKb("VmHWM");
    if (baseline < 0 || peak < 0)
        return -1;
    return double(peak - baseline) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    if (!writeLog(big, BigLines) || !writeLog(small, Tail)) {
        std::fprintf(stderr, "bench_events: cannot write the logs in %s\n", qPrintable(dir.path()));
        return 1;
    }

    // The memory first, before any read has left its blocks with the allocator.
    const double peakMb = peakAboveBaselineMb(big);
    const double bigMs = medianReadMs(big);
    const double smallMs = medianReadMs(small);
    if (bigMs < 0 || smallMs < 0) {
        std::fprintf(stderr, "bench_events: a read did not give %d events\n", Tail);
        return 1;
    }
    std::printf("last %d of %d events: %.2f ms (target <= %.1f ms) %s\n", Tail, BigLines, bigMs, TimeTargetMs,
                bigMs <= TimeTargetMs ? "OK" : "ABOVE TARGET");
    std::printf("last %d of %d events: %.2f ms\n", Tail, Tail, smallMs);
    std::printf("ratio of the two reads: %.2f, for a file %d times as long\n", bigMs / smallMs,
                BigLines / Tail);
    if (peakMb < 0)
        std::printf("peak memory of the read: not measurable here (no /proc/self/clear_refs)\n");
    else
        std::printf("peak memory of the read: %.2f MB above the baseline (target <= %.1f MB) %s\n", peakMb,
                    MemoryTargetMb, peakMb <= MemoryTargetMb ? "OK" : "ABOVE TARGET");
    return 0;
}
