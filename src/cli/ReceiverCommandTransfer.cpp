// corvald-cli receiver read | write: the link's whole-memory transfers.
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "cli/CliCommands.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"

using LinkOutput::err;

namespace {

// A settings file's error text on one line; true when there is none.
bool reportFileProblem(const QString& problem)
{
    if (problem.isEmpty())
        return true;
    err(QStringLiteral("corvald-cli: ") +
        QString(problem).replace(QLatin1String("\r\n"), QLatin1String(" ")) + u'\n');
    return false;
}

bool readSheet(const QString& path, SettingsSheet& sheet)
{
    QelFileReader reader;
    return reportFileProblem(reader.read(path, sheet));
}

// Shows "reading 45%" on a terminal's stderr while a transfer runs.
class Progress
{
public:
    explicit Progress(const char* verb)
        : m_verb(QString::fromLatin1(verb)), m_shown(LinkOutput::progressWanted())
    {
    }
    ~Progress()
    {
        if (m_shown && m_last >= 0)
            LinkOutput::err(QStringLiteral("\n"));
    }
    void show(int percent)
    {
        if (!m_shown || percent == m_last)
            return;
        m_last = percent;
        LinkOutput::err(QStringLiteral("\r%1 %2%").arg(m_verb).arg(percent, 3));
    }

private:
    QString m_verb;
    bool m_shown;
    int m_last = -1;
};

// Starts a transfer, asking again on every tick while the link refuses
// (reconnecting at that moment, say). A start whose first request could not
// be written still counts: the transfer runs and its retry sends it.
bool start(LinkSession& session, bool (Qel_Orv_Wr727Tx::*startFn)(),
           bool (Qel_Orv_Wr727Tx::*runningFn)() const, const QString& what)
{
    bool started = false;
    Qel_Orv_Wr727Tx& link = session.link();
    return session.wait(
        [&] {
            if (!started) {
                (link.*startFn)();
                started = (link.*runningFn)();
            }
            return started;
        },
        what, [] { return 0; });
}

bool saveSheet(const QString& path, const SettingsSheet& sheet)
{
    return reportFileProblem(QelFileWriter::write(path, sheet));
}

} // namespace

namespace ReceiverCommands {

int read(const LinkArguments& args)
{
    const QString outPath = args.value(QStringLiteral("out"));
    if (outPath.isEmpty()) {
        err(QStringLiteral(
            "corvald-cli: receiver read needs --out FILE (see 'corvald-cli receiver --help')\n"));
        return Cli::ExitUsage;
    }
    // Found out before a transfer of ten seconds, not after it.
    if (!QFileInfo(outPath).absoluteDir().exists()) {
        err(QStringLiteral("corvald-cli: cannot write %1: no such folder\n").arg(outPath));
        return Cli::ExitFailure;
    }
    auto sheet = std::make_unique<SettingsSheet>();
    // The descriptions stay, as a whole load from the receiver keeps the sheet's.
    const QString descriptions = args.value(QStringLiteral("descriptions-from"));
    if (!descriptions.isEmpty() && !readSheet(descriptions, *sheet))
        return Cli::ExitBadFile;

    return withSession(args, true, [&](LinkSession& session) -> int {
        Qel_Orv_Wr727Tx& link = session.link();
        Progress progress("reading");
        session.setTickHandler([&] { progress.show(link.ReadAllRunning() ? link.TransferPercent() : 100); });
        if (!start(session, &Qel_Orv_Wr727Tx::StartReadAll, &Qel_Orv_Wr727Tx::ReadAllRunning,
                   QStringLiteral("the read to start")) ||
            !session.wait([&link] { return link.ReadAllDone(); }, QStringLiteral("the receiver's memory"),
                          [&link] { return link.TransferPercent(); }) ||
            !session.ensurePinCheck())
            return finish(session);
        // A reconnection during the transfer starts a PIN check that the transfer
        // holds back; ensurePinCheck() completes it, so a receiver swapped in
        // during an unplug is caught (exit 3) before anything is reported done.
        progress.show(100);
        link.CopyImageToSheet(*sheet);
        const int code = finish(session);
        if (code != Cli::ExitOk)
            return code;
        // Only a complete read reaches the file, and the writer replaces it whole.
        return saveSheet(outPath, *sheet) ? Cli::ExitOk : Cli::ExitFailure;
    });
}

int write(const LinkArguments& args)
{
    const QString inPath = args.positional.value(1);
    auto sheet = std::make_unique<SettingsSheet>();
    if (!readSheet(inPath, *sheet))
        return Cli::ExitBadFile;

    return withSession(args, true, [&](LinkSession& session) -> int {
        Qel_Orv_Wr727Tx& link = session.link();

        // The receiver's own settings block first, so its PIN, PIN-required bit,
        // copy locks and unused bytes go back as they are.
        if (!session.readSettingsBlock())
            return finish(session);

        link.CopySheetToImage(*sheet);
        Progress progress("writing");
        session.setTickHandler([&] { progress.show(link.WriteAllRunning() ? link.TransferPercent() : 100); });
        if (!start(session, &Qel_Orv_Wr727Tx::StartWriteAll, &Qel_Orv_Wr727Tx::WriteAllRunning,
                   QStringLiteral("the write to start")) ||
            !session.wait([&link] { return link.WriteAllDone(); },
                          QStringLiteral("the receiver to take the blocks"),
                          [&link] { return link.TransferPercent(); }) ||
            !session.ensurePinCheck())
            return finish(session);
        progress.show(100);
        return finish(session);
    });
}

} // namespace ReceiverCommands
