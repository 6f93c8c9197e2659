// corvald-cli receiver read | write: the whole-memory transfers.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "cli/MemoryComparison.h"
#include "cli/SettingsFileReading.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetBackup.h"

namespace {

// Shows "reading 45%" on a terminal's stderr while a transfer runs.
class Progress
{
public:
    Progress(ReceiverSession& session, const char* verb)
        : m_verb(QString::fromLatin1(verb)), m_shown(CliOutput::progressWanted())
    {
        if (m_shown)
            m_connection = QObject::connect(&session, &ReceiverSession::progress, [this](int p) { show(p); });
    }
    ~Progress()
    {
        QObject::disconnect(m_connection);
        if (m_shown && m_last >= 0)
            CliOutput::err(QStringLiteral("\n"));
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    void show(int percent)
    {
        if (percent == m_last)
            return;
        m_last = percent;
        CliOutput::err(QStringLiteral("\r%1 %2%").arg(m_verb).arg(percent, 3));
    }

    QString m_verb;
    bool m_shown;
    int m_last = -1;
    QMetaObject::Connection m_connection;
};

// "37 remotes and 4 channels": what a whole transfer carried, as the
// summary of 'sheet show' counts the remotes.
QString contentText(const SettingsSheet& sheet)
{
    const int remotes = sheet.countOccupied();
    return QStringLiteral("%1 %2 and %3 channels")
        .arg(remotes)
        .arg(remotes == 1 ? QStringLiteral("remote") : QStringLiteral("remotes"))
        .arg(SettingsSheet::ChannelCount);
}

// "2.7", "2.7-MULTI": the receiver's version as a backup's name carries it.
QString versionText(const ReceiverSession& session)
{
    return versionText(session.version(), session.isMulti());
}

// Reads the receiver whole into the backups folder, as the window keeps a
// copy of every whole read; its path, or empty (the reason said) on failure.
QString backUpReceiver(LinkSession& session)
{
    ReceiverSession& s = session.session();
    bool read = false;
    {
        Progress progress(s, "backing up");
        read = session.runOperation([&s] { return s.startReadAll(); });
    }
    if (!read)
        return {};
    auto copy = std::make_unique<SettingsSheet>();
    CopyImageToSheet(s.image(), *copy);
    SheetBackup backup;
    if (!backup.write(*copy, QDateTime::currentDateTime(), versionText(s))) {
        s.abort(Cli::ExitFailure,
                QStringLiteral("receiver write --backup: ") +
                    backup.errorString().replace(QLatin1String("\r\n"), QLatin1String(" ")) +
                    QStringLiteral(" (nothing written)"));
        return {};
    }
    return backup.path();
}

// A whole write that ended part-way, in one line: what the receiver holds
// now and the way back.
int cutShort(LinkSession& session, const QString& file, const QString& backupPath, int percent)
{
    session.finish();
    const QString way = backupPath.isEmpty()
                            ? QStringLiteral("or write back a copy of the receiver read before it")
                            : QStringLiteral("or write back %1, the copy read before it").arg(backupPath);
    CliOutput::error(QStringLiteral("receiver write: cut short at %1% (%2): the receiver on %3 now holds "
                                    "part of %4 and part of what it held before; write %4 again, %5")
                         .arg(percent)
                         .arg(session.session().errorString(), session.portName(), file, way));
    return Cli::ExitCutShort;
}

} // namespace

namespace ReceiverCommands {

int read(const CliArguments& args)
{
    const QString outPath = args.value(QStringLiteral("out"));
    // Found out before a transfer of ten seconds, not after it.
    if (!QFileInfo(outPath).absoluteDir().exists()) {
        CliOutput::error(QStringLiteral("cannot write %1: no such folder").arg(outPath));
        return Cli::ExitFailure;
    }
    auto sheet = std::make_unique<SettingsSheet>();
    // The descriptions stay, as a whole load from the receiver keeps the sheet's.
    const QString descriptions = args.value(QStringLiteral("descriptions-from"));
    if (!descriptions.isEmpty() &&
        !SettingsFileReading::read(QStringLiteral("receiver read"), descriptions, *sheet))
        return Cli::ExitBadFile;

    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        bool complete = false;
        {
            Progress progress(s, "reading");
            complete = session.runOperation([&s] { return s.startReadAll(); });
        }
        // The session ends a read only with access checked again after any
        // reconnection, so the image is one receiver's, read whole.
        if (complete)
            CopyImageToSheet(s.image(), *sheet);
        const int code = finish(session);
        if (code != Cli::ExitOk)
            return code;
        // Only a complete read reaches the file, and the writer replaces it whole.
        QelFormat::Error problem;
        if (!QelFileWriter::write(outPath, *sheet, problem)) {
            CliOutput::error(QStringLiteral("receiver read: ") +
                             SettingsFileReading::writeProblem(outPath, problem));
            return Cli::ExitFailure;
        }
        CliOutput::out(QStringLiteral("read %1 from the receiver on %2 into %3\n")
                           .arg(contentText(*sheet), session.portName(), outPath));
        return Cli::ExitOk;
    });
}

int write(const CliArguments& args)
{
    const QString inPath = args.positional().value(0);
    auto sheet = std::make_unique<SettingsSheet>();
    if (!SettingsFileReading::read(QStringLiteral("receiver write"), inPath, *sheet))
        return Cli::ExitBadFile;

    const bool verify = args.has(QStringLiteral("verify"));
    const bool backup = args.has(QStringLiteral("backup"));

    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        session.setJournalSheet(sheet->Identifier.toString(), QFileInfo(inPath).absoluteFilePath());
        // The way back first: nothing is written unless the copy is on disk.
        QString backupPath;
        if (backup) {
            backupPath = backUpReceiver(session);
            if (backupPath.isEmpty())
                return finish(session);
            CliOutput::out(
                QStringLiteral("read the receiver on %1 into %2\n").arg(session.portName(), backupPath));
        }
        bool started = false;
        bool written = false;
        int percent = 0;
        const QMetaObject::Connection progressSeen =
            QObject::connect(&s, &ReceiverSession::progress, [&percent](int p) { percent = p; });
        // The receiver's own settings block first, so its PIN, PIN-required bit,
        // copy locks and unused bytes go back as they are.
        if (session.runOperation([&s] { return s.readSettingsBlock(); })) {
            ReceiverImage image = s.image();
            CopySheetToImage(*sheet, image);
            Progress progress(s, "writing");
            written = session.runOperation([&] {
                percent = 0;
                started = s.startWriteAll(image);
                return started;
            });
        }
        QObject::disconnect(progressSeen);
        if (started && !written)
            return cutShort(session, inPath, backupPath, percent);
        QStringList differences;
        if (written && verify) {
            // The image is what went out, block by block; the read replaces it.
            const ReceiverImage sent = s.image();
            Progress progress(s, "verifying");
            if (session.runOperation([&s] { return s.startReadAll(); }))
                differences = MemoryComparison::differences(sent, s.image());
        }
        const int code = finish(session);
        if (code != Cli::ExitOk)
            return code;
        if (differences.isEmpty()) {
            CliOutput::out(QStringLiteral("wrote %1 from %2 to the receiver on %3%4\n")
                               .arg(contentText(*sheet), inPath, session.portName(),
                                    verify ? QStringLiteral(", verified") : QString()));
            return Cli::ExitOk;
        }
        CliOutput::out(differences.join(u'\n') + u'\n');
        CliOutput::error(QStringLiteral("receiver write: the receiver does not hold what was written: %1")
                             .arg(differences.size() == 1
                                      ? QStringLiteral("1 block differs")
                                      : QStringLiteral("%1 blocks differ").arg(differences.size())));
        return Cli::ExitVerify;
    });
}

} // namespace ReceiverCommands
