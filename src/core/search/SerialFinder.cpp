#include "core/search/SerialFinder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "core/search/FolderWalk.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

constexpr qint64 ProgressEveryMs = 100;
constexpr qsizetype FilesPerThread = 64;
constexpr int MaxThreads = 8;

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
    std::atomic<int> read{0};
    auto work = [&](bool reports) {
        QelFileReader reader;
        for (;;) {
            if (m_cancelled.load())
                return;
            const qsizetype i = next.fetch_add(1);
            if (i >= files.size())
                return;
            // A sheet of its own for every file: nothing of one file may
            // show in the next one's hits.
            auto sheet = std::make_unique<SettingsSheet>();
            Outcome& o = outcomes[std::size_t(i)];
            o.read = reader.read(files[i], *sheet);
            if (!o.read)
                o.error = reader.error();
            else
                for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
                    const RemoteRecord& r = sheet->Remotes[std::size_t(slot)];
                    if (!r.isEmpty() && SerialWord::serial(r.SerialWord) == m_serial)
                        o.hits.append({files[i], sheet->Identifier.toString(), slot, r.SerialWord,
                                       r.Description.toString(), QFileInfo(files[i]).lastModified()});
                }
            o.done = true;
            const int count = read.fetch_add(1) + 1;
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
    work(true);
    for (std::thread& t : helpers)
        t.join();

    for (qsizetype i = 0; i < files.size(); ++i) {
        const Outcome& o = outcomes[std::size_t(i)];
        if (!o.done)
            continue;
        ++m_filesRead;
        if (o.read)
            m_hits.append(o.hits);
        else
            m_errors.append({files[i], QelFormat::text(o.error), QelFormat::reason(o.error), o.error});
    }
    if (m_progress && !m_cancelled.load())
        m_progress(read.load(), QString());
    return !m_cancelled.load();
}
