/*
 * Gathers a file list on the calling thread, then has one or more threads draw indexes into it
 * from one shared counter. walk has to run before work, which only reads the list it left. Both
 * steps look at the same cancel flag and report through the same throttle, and work stores its
 * count of finished files for done().
 */
#include "core/search/ParallelFiles.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

#include "core/search/FolderWalk.h"

namespace {

constexpr qint64 ProgressEveryMs = 100;
// Below this many files another thread costs more than it saves.
constexpr qsizetype FilesPerThread = 64;
constexpr int MaxThreads = 8;

} // namespace

ParallelFiles::ParallelFiles(const std::atomic<bool>& cancelled, Progress progress)
    : m_cancelled(cancelled), m_progress(std::move(progress))
{
    m_sinceProgress.start();
}

void ParallelFiles::report(int done, const QString& folder)
{
    if (m_progress && m_sinceProgress.elapsed() >= ProgressEveryMs) {
        m_progress(done, folder);
        m_sinceProgress.restart();
    }
}

bool ParallelFiles::walk(const QStringList& entries)
{
    m_files.clear();
    m_done = 0;
    FolderWalk walk(m_cancelled, [this](const QString& folder) { report(0, folder); });
    return walk.collect(entries, &m_files);
}

void ParallelFiles::work(const MakeWorker& makeWorker)
{
    std::atomic<qsizetype> next{0};
    std::atomic<int> done{0};
    auto loop = [&](bool reports) {
        const std::function<void(qsizetype)> one = makeWorker();
        for (;;) {
            // Looked at before an index is drawn, so a file once taken is also finished.
            if (m_cancelled.load())
                return;
            const qsizetype i = next.fetch_add(1);
            if (i >= m_files.size())
                return;
            one(i);
            const int count = done.fetch_add(1) + 1;
            if (reports)
                report(count, QFileInfo(m_files[i]).path());
        }
    };
    // 200 files on 8 cores give 200 / 64 = 3 threads; 63 files give 0, raised to 1, the calling
    // thread.
    const int threads = int(std::clamp<qsizetype>(
        std::min<qsizetype>(m_files.size() / FilesPerThread, QThread::idealThreadCount()), 1, MaxThreads));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(loop, false);
    // Only this thread reports progress, so the callback is never called
    // from two threads at once.
    loop(true);
    for (std::thread& t : helpers)
        t.join();
    m_done = done.load();
    // Goes past the throttle, so the last count is shown even within 100 ms of the report before
    // it.
    if (m_progress && !m_cancelled.load())
        m_progress(m_done, QString());
}
