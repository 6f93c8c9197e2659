#include "core/search/FileSearch.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "core/search/FolderWalk.h"
#include "core/search/SheetScore.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"

namespace {

constexpr qint64 ProgressEveryMs = 100;
// Below this many files another thread costs more than it saves.
constexpr qsizetype FilesPerThread = 64;
constexpr int MaxThreads = 8;

// One file's outcome, in the walk's order.
struct Outcome
{
    bool done = false;
    bool read = false;
    double score = 0.0;
    QelFormat::Error error; // its text is made after the threads end
};

// The reused sheet as if this file had been read into a fresh one: the
// reader clears the remote slots a file leaves out, but leaves channels and
// channel descriptions it finds no record for as the last file set them.
void clearWhatTheFileLacks(SettingsSheet& scan, const QelRecordsHeld& held)
{
    const ChannelRecord fresh;
    for (std::size_t c = 0; c < scan.Channels.size(); ++c) {
        ChannelRecord& channel = scan.Channels[c];
        if (!held.channel(c)) {
            channel.Time = fresh.Time;
            channel.Transient = fresh.Transient;
            channel.DoublePress = fresh.DoublePress;
        }
        if (!held.channelDescription(c))
            channel.Description.clear();
    }
}

} // namespace

FileSearch::FileSearch(const SettingsSheet& sheet, const ScanCriteria& criteria)
    : m_sheet(sheet), m_criteria(criteria)
{
}

bool FileSearch::run(const QStringList& entries)
{
    m_results.clear();
    m_errors.clear();

    QElapsedTimer sinceProgress;
    sinceProgress.start();
    QStringList files;
    FolderWalk walk(m_cancelled, [this, &sinceProgress](const QString& folder) {
        if (m_progress && sinceProgress.elapsed() >= ProgressEveryMs) {
            m_progress(0, folder);
            sinceProgress.restart();
        }
    });
    if (!walk.collect(entries, &files))
        return false;

    std::vector<Outcome> outcomes(std::size_t(files.size()));
    std::atomic<qsizetype> next{0};
    std::atomic<int> scored{0};
    const bool descriptions = m_criteria.remoteDescriptions || m_criteria.channelDescriptions;
    // Each worker reads into a sheet and a buffer of its own, reused for
    // every file it takes; files are taken in turn, outcomes kept by index.
    auto work = [&](bool reports) {
        auto scan = std::make_unique<SettingsSheet>();
        QelFileReader reader;
        reader.setDescriptionsWanted(descriptions);
        for (;;) {
            if (m_cancelled.load())
                return;
            const qsizetype i = next.fetch_add(1);
            if (i >= files.size())
                return;
            Outcome& o = outcomes[std::size_t(i)];
            o.read = reader.read(files[i], *scan);
            if (o.read) {
                clearWhatTheFileLacks(*scan, reader.held());
                o.score = ScoreSheet(m_sheet, *scan, m_criteria);
            } else {
                o.error = reader.error();
            }
            o.done = true;
            const int count = scored.fetch_add(1) + 1;
            if (reports && m_progress && sinceProgress.elapsed() >= ProgressEveryMs) {
                m_progress(count, QFileInfo(files[i]).path());
                sinceProgress.restart();
            }
        }
    };
    const int threads = int(std::clamp<qsizetype>(
        std::min<qsizetype>(files.size() / FilesPerThread, QThread::idealThreadCount()), 1, MaxThreads));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, false);
    // Only this thread reports progress, so the callback is never called
    // from two threads at once.
    work(true);
    for (std::thread& t : helpers)
        t.join();

    for (qsizetype i = 0; i < files.size(); ++i) {
        Outcome& o = outcomes[std::size_t(i)];
        if (!o.done)
            continue;
        if (o.read)
            m_results.append({files[i], o.score});
        else
            // The reader's path: for a name that is not UTF-8, its bytes escaped.
            m_errors.append({o.error.path, QelFormat::text(o.error), QelFormat::reason(o.error), o.error});
    }
    // Best first; equal scores stay in the walk's order.
    std::stable_sort(m_results.begin(), m_results.end(),
                     [](const ScanResult& a, const ScanResult& b) { return a.score > b.score; });
    if (m_progress && !m_cancelled.load())
        m_progress(scored.load(), QString());
    return !m_cancelled.load();
}
