/*
 * Looks through a folder list for remotes with one serial number and notes each slot that holds
 * it. run walks the folders first, then has the threads fill one outcome per file, and only after
 * they have joined sorts the outcomes into hits and errors. The result lists are therefore touched
 * by the calling thread alone, and each run empties them first.
 */
#include "core/search/SerialFinder.h"

#include <QFileInfo>

#include <memory>
#include <vector>

#include "core/search/ParallelFiles.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Filled by the one thread that drew the file's index, so no lock is needed; done stays false for
// a file a cancel left untouched.
struct Outcome
{
    bool done = false;
    bool read = false;
    QList<SerialFinder::Hit> hits;
    QelFormat::Error error;
};

} // namespace

std::uint32_t SerialFinder::parse(const QString& input)
{
    QString text = input.trimmed();
    if (text.startsWith(QLatin1String("(M)"), Qt::CaseInsensitive))
        text = text.sliced(3).trimmed();
    // Nine digits reach 999,999,999 at most, which fits 32 bits, so toUInt below cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return 0;
    const std::uint32_t serial = text.toUInt();
    return serial <= SerialWord::SerialMask ? serial : 0;
}

bool SerialFinder::run(const QStringList& entries)
{
    m_hits.clear();
    m_errors.clear();
    m_filesRead = 0;
    ParallelFiles parallel(m_cancelled, m_progress);
    if (!parallel.walk(entries))
        return false;
    const QStringList& files = parallel.files();
    std::vector<Outcome> outcomes(std::size_t(files.size()));
    parallel.work([&] {
        // Shared, because std::function needs a copyable callable and a captured unique_ptr would
        // rule that out.
        auto reader = std::make_shared<QelFileReader>();
        return [&, reader](qsizetype i) {
            // A sheet of its own for every file: nothing of one file may
            // show in the next one's hits.
            auto sheet = std::make_unique<SettingsSheet>();
            Outcome& o = outcomes[std::size_t(i)];
            o.read = reader->read(files[i], *sheet);
            if (!o.read)
                o.error = reader->error();
            else
                for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
                    const RemoteRecord& r = sheet->Remotes[std::size_t(slot)];
                    if (!r.isEmpty() && SerialWord::serial(r.SerialWord) == m_serial)
                        o.hits.append({files[i], sheet->Identifier.toString(), slot, r.SerialWord,
                                       r.Description.toString(), QFileInfo(files[i]).lastModified()});
                }
            o.done = true;
        };
    });

    // Index order is the walk's order, whichever thread finished first; unreadable files count in
    // m_filesRead too.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Outcome& o = outcomes[std::size_t(i)];
        if (!o.done)
            continue;
        ++m_filesRead;
        if (o.read)
            m_hits.append(o.hits);
        else
            m_errors.append({o.error.path, QelFormat::text(o.error), QelFormat::reason(o.error), o.error});
    }
    return !m_cancelled.load();
}
