#include "core/search/FileSearch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/search/ParallelFiles.h"
#include "core/search/SheetScore.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"

namespace {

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
    ParallelFiles parallel(m_cancelled, m_progress);
    if (!parallel.walk(entries))
        return false;
    const QStringList& files = parallel.files();
    std::vector<Outcome> outcomes(std::size_t(files.size()));
    const bool descriptions = m_criteria.remoteDescriptions || m_criteria.channelDescriptions;
    // Each worker reads into a sheet and a buffer of its own, reused for
    // every file it takes; outcomes are kept by index.
    parallel.work([&] {
        auto scan = std::make_shared<SettingsSheet>();
        auto reader = std::make_shared<QelFileReader>();
        reader->setDescriptionsWanted(descriptions);
        return [&, scan, reader](qsizetype i) {
            Outcome& o = outcomes[std::size_t(i)];
            o.read = reader->read(files[i], *scan);
            if (o.read) {
                clearWhatTheFileLacks(*scan, reader->held());
                o.score = ScoreSheet(m_sheet, *scan, m_criteria);
            } else {
                o.error = reader->error();
            }
            o.done = true;
        };
    });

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
    return !m_cancelled.load();
}
