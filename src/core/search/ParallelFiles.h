#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The settings files of a folder list, found by the folder walk and then
// handed out to up to one thread per core (eight at most), each file once.
// Progress (files done so far, the folder being walked) is reported every
// 100 ms, always from the calling thread; a cancel stops both steps as soon
// as they can.
class ParallelFiles
{
public:
    using Progress = std::function<void(int done, const QString& folder)>;
    // Made once on each thread; the work it returns is called for every
    // index into files() that thread takes.
    using MakeWorker = std::function<std::function<void(qsizetype index)>()>;

    ParallelFiles(const std::atomic<bool>& cancelled, Progress progress);

    // The walk; false when cancelled.
    bool walk(const QStringList& entries);
    const QStringList& files() const { return m_files; }
    // The files handed out; when cancelled some stay untouched.
    void work(const MakeWorker& makeWorker);
    int done() const { return m_done; }

private:
    void report(int done, const QString& folder);

    const std::atomic<bool>& m_cancelled;
    Progress m_progress;
    QElapsedTimer m_sinceProgress;
    QStringList m_files;
    int m_done = 0;
};
