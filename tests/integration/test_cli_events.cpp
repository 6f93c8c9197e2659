// corvald-cli and the events log: 'receiver monitor --log' against orv-sim,
// and 'events show' reading a log back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include "core/events/EventLine.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

// Runs the real command line program and compares its exit code, output and log file with exact
// bytes. For monitor, startSim() gives a simulator two known remotes and monitorTwoPresses()
// presses both and interrupts the command, after which eventsOf() strips the times from the log so
// that it can be compared. The events show tests need no simulator: they write a log by hand,
// starting with EventLine::header(), and read it back. The remotes' serial words are shared by the
// simulator's memory, the sheet and the expected text, so a change to one must be carried through.
constexpr std::uint32_t Stored = 0x40000123u; // slot 100 in receiver and sheet
constexpr std::uint32_t Other = 0x00000777u;  // slot 200 in the receiver; the sheet has another remote there
constexpr std::uint32_t SheetOnly = 0x00000555u;

// Removes the variable rather than emptying it, so a PIN set in the developer's shell can't change
// a run.
QProcessEnvironment noPin()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    return env;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The log's event lines without their date and time.
QList<QByteArray> eventsOf(const QByteArray& log)
{
    QList<QByteArray> lines;
    // A log that lacks the header gives no events at all, so a missing header shows up as a failed
    // comparison in the caller.
    if (!log.startsWith(EventLine::header()))
        return lines;
    // Cuts after the second tab, past date and time. Splitting at LF only leaves the two CRs that
    // end each log line, which is why the expected events end in \r\r.
    for (const QByteArray& line : log.mid(EventLine::header().size()).split('\n'))
        if (!line.isEmpty())
            lines.append(line.mid(line.indexOf('\t', line.indexOf('\t') + 1) + 1));
    return lines;
}

// A simulator whose receiver holds two remotes.
bool startSim(SimProcess& sim)
{
    ReceiverImage memory = ReceiverModel::RandomMemory(71);
    // Each hex digit of 0x9321 is one button's channel mask, button 1 lowest: button 4 has 9 = 1 +
    // 8, channels 1 and 4.
    memory.PutRemote(100, Stored, 7, 0x9321, false); // button 4 drives channels 1 and 4
    memory.PutRemote(200, Other, 3, 0x1111, false);
    QFile file(sim.filePath(QStringLiteral("memory.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(memory.bytes().data()),
                                                       ReceiverImage::Size) != ReceiverImage::Size)
        return false;
    // Closed before the start, so that the bytes are flushed to disk when the simulator reads
    // them.
    file.close();
    return sim.start({QStringLiteral("--memory"), sim.filePath(QStringLiteral("memory.bin"))});
}

// Runs monitor with extra arguments, presses the two remotes, and stops it
// with Ctrl-C once both were printed.
CliRun monitorTwoPresses(SimProcess& sim, const QStringList& extra)
{
    auto monitor = startCli(QStringList{"receiver", "monitor", "--port", sim.linkPath()} + extra, noPin());
    QByteArray err;
    // The presses wait until the command says on stderr that it is monitoring. The 50 ms read wait
    // also lets QProcess take in new data between checks; the text is collected because it may
    // come in pieces.
    const bool watching = waitUntil([&] {
        monitor->waitForReadyRead(50);
        err += monitor->readAllStandardError();
        return err.contains("monitoring");
    });
    // With no sign of monitoring the command is still interrupted and collected, so the caller
    // gets its exit code and stderr to report instead of a hanging process.
    if (!watching) {
        ::kill(pid_t(monitor->processId()), SIGINT);
        return finishCli(*monitor);
    }
    sim.command(QByteArray("press ") + QByteArray::number(Stored) + " 4");
    sim.command(QByteArray("press ") + QByteArray::number(Other) + " 2");
    QByteArray out;
    // Two line ends mean both signals were printed. The result isn't checked here: after a timeout
    // the caller's comparison of the output fails.
    waitUntil([&] {
        monitor->waitForReadyRead(50);
        out += monitor->readAllStandardOutput();
        return out.count('\n') >= 2;
    });
    ::kill(pid_t(monitor->processId()), SIGINT);
    CliRun run = finishCli(*monitor);
    // What was read while waiting is no longer in the process's buffers, so it goes back in front
    // of what finishCli() collected to give the whole output in order.
    run.out.prepend(out);
    run.err.prepend(err);
    return run;
}

} // namespace

TEST(CliEvents, MonitorLogsEachSignalAsTheWindowDoes)
{
    SimProcess sim;
    ASSERT_TRUE(startSim(sim));
    auto sheet = std::make_unique<SettingsSheet>();
    // Index 100 is printed and logged as position 101; the serial word equals the receiver's, so
    // this remote's channels may be logged.
    sheet->Remotes[100].SerialWord = Stored;
    sheet->Remotes[100].Description.assign(u"Brama – Łódź");
    sheet->Remotes[100].ButtonChannels = {1, 2, 3, 0x9};
    // Same slot as Other but a different serial word: the log takes the description and serial
    // from here, yet leaves the channels empty.
    sheet->Remotes[200].SerialWord = SheetOnly;
    sheet->Remotes[200].Description.assign(u"Furtka");
    sheet->Remotes[200].ButtonChannels = {1, 2, 4, 8};
    const QString sheetPath = sim.filePath(QStringLiteral("sheet.qel"));
    ASSERT_TRUE(QelFileWriter::write(sheetPath, *sheet));

    // With the sheet: its description and serial word; the channels only
    // where the sheet holds the remote that was heard.
    const QString log = sim.filePath(QStringLiteral("log.txt"));
    CliRun run = monitorTwoPresses(sim, {"--log", log, "--sheet", sheetPath});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // The terminal shows what was heard, whatever the sheet says: 0x40000123 prints as (M) 291,
    // since 0x123 is 291, and the second remote as 1911 (0x777), not the sheet's 1365 (0x555).
    EXPECT_EQ(run.out, "T position 101 button 4 serial (M) 291\nT position 201 button 2 serial 1911\n");
    // After slot and description come four channel columns, each naming the button that drives it:
    // P4 in the first and fourth means button 4 on channels 1 and 4. The text is in Windows-1250,
    // one byte a letter. The literal is split before the d because d is a hex digit and would
    // otherwise become part of the \xF3 escape.
    EXPECT_EQ(eventsOf(contents(log)), (QList<QByteArray>{"101\tBrama \x96 \xA3\xF3"
                                                          "d\x9F\tP4\t\t\tP4\t1073742115\r\r",
                                                          "201\tFurtka\t\t\t\t\t1365\r\r"}));

    // Without it: no description, no channels, the signal's own serial word;
    // an existing log gets no second header.
    run = monitorTwoPresses(sim, {"--log", log});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QList<QByteArray> lines = eventsOf(contents(log));
    // Two events from the first run and two appended by this one. Any non-empty line of a second
    // header would raise the count.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "101\t\t\t\t\t\t1073742115\r\r");
    EXPECT_EQ(lines[3], "201\t\t\t\t\t\t1911\r\r");
    EXPECT_EQ(sim.status("awake"), 0) << "the command ends with the sign-off";
}

TEST(CliEvents, MonitorRefusesWhatItCannotLog)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.qel"));
    ASSERT_TRUE(writeFile(garbage, "not a settings file"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"--log", dir.filePath(QStringLiteral("no/such/folder/log.txt"))},
         1,
         "corvald-cli: receiver monitor: cannot"},
        {{"--log", dir.filePath(QStringLiteral("log.txt")), "--sheet", garbage}, 2, ""},
        {{"--sheet", garbage}, 64, "corvald-cli: receiver monitor: --sheet needs --log FILE"},
        // A full disk: the cause, once.
        {{"--log", "/dev/full"},
         1,
         "corvald-cli: receiver monitor: cannot write /dev/full: no space left on device\n"},
    };
    for (const auto& c : cases) {
        // No receiver is reached: the port does not exist.
        const CliRun run = runCli(
            QStringList{"receiver", "monitor", "--port", dir.filePath(QStringLiteral("port"))} + c.arguments,
            noPin());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("log.txt"))));
}

TEST(CliEvents, ShowPrintsTheLastEvents)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    // The serial as the log keeps it: a word with its top bit set is negative.
    ASSERT_TRUE(writeFile(log, EventLine::header() +
                                   "2024-05-05\t07:00:00\t7\t\tP4\t\t\t\t-1073741823\r\r\n"
                                   "2024-05-06\t08:00:00\t3\tStara\tP1\t\t\t\t9\r\r\n"
                                   "2024-05-07\t13:04:59\t-2\tPilot wirtualny\tP2\tP2\t\t\t0\r\r\n"
                                   "2024-05-07\t13:05:01\t101\tBrama \"g\xB3\xF3wna\"\tP3\t\t\tP3\t"
                                   "1073742115\r\r\n"));

    CliRun run = runCli({"events", "show", log, "--last", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Slot -2, the virtual remote, and serial 0 are both printed as "-". Each channel column shows
    // the button or "-", and the Windows-1250 bytes of the log come out as UTF-8.
    EXPECT_EQ(run.out,
              QStringLiteral("2024-05-07 13:04:59     -  P2 P2 -  -   -               Pilot wirtualny\n"
                             "2024-05-07 13:05:01   101  P3 -  -  P3  (M) 291         Brama \"główna\"\n")
                  .toUtf8());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();

    run = runCli({"events", "show", log, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // JSON keeps the raw numbers that the table hides, such as slot -2 and serial 0. The columns
    // become one button and a channel mask: P3 in the first and fourth gives button 3 and channels
    // 1 + 8 = 9. Without --last all four events are listed, oldest first.
    EXPECT_EQ(
        run.out,
        QStringLiteral(
            "[\n"
            R"(  {"date": "2024-05-05", "time": "07:00:00", "slot": 7, "description": "", "button": 4, )"
            R"("channels": 1, "serial": -1073741823},)"
            "\n"
            R"(  {"date": "2024-05-06", "time": "08:00:00", "slot": 3, "description": "Stara", "button": 1, )"
            R"("channels": 1, "serial": 9},)"
            "\n"
            R"(  {"date": "2024-05-07", "time": "13:04:59", "slot": -2, "description": "Pilot wirtualny", )"
            R"("button": 2, "channels": 3, "serial": 0},)"
            "\n"
            R"(  {"date": "2024-05-07", "time": "13:05:01", "slot": 101, "description": "Brama \"główna\"", )"
            R"("button": 3, "channels": 9, "serial": 1073742115})"
            "\n]\n")
            .toUtf8());
}

TEST(CliEvents, ShowStopsAtADamagedLineAndSaysSo)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(writeFile(log, EventLine::header() + "2024-05-06\t08:00:00\t3\t\tP1\t\t\t\t9\r\r\n"
                                                     "2024/05/06\t08:00:01\t4\t\tP1\t\t\t\t9\r\r\n"
                                                     "2024-05-06\t08:00:02\t5\t\tP1\t\t\t\t9\r\r\n"));
    const CliRun run = runCli({"events", "show", log, "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("\"slot\": 5") && !run.out.contains("\"slot\": 3")) << run.out.constData();
    EXPECT_EQ(run.err, "corvald-cli: events show: " + log.toUtf8() +
                           ": line 5 is no event; the events before it are not shown\n");

    // A missing log is an error and stays missing; a bad count is a usage error.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const CliRun none = runCli({"events", "show", missing});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.startsWith("corvald-cli: events show: cannot open")) << none.err.constData();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(runCli({"events", "show", log, "--last", "0"}).exitCode, 64);
    // What is read back is held in memory: a count past what any window keeps is refused.
    const CliRun huge = runCli({"events", "show", log, "--last", "2000000000"});
    EXPECT_EQ(huge.exitCode, 64);
    EXPECT_TRUE(huge.err.startsWith("corvald-cli: events show: --last can be at most 1000000 events\n"))
        << huge.err.constData();
    EXPECT_EQ(runCli({"events", "show", log, "--last", "1000000"}).exitCode, 0);
    EXPECT_EQ(runCli({"events", "list"}).exitCode, 64);
}

// Read from its end, a file whose first line that is no event comes before
// any event is no events log: exit 1, that line named, nothing on stdout. A
// log holding only the header the window writes (or nothing) has no events.
TEST(CliEvents, ShowRefusesAFileThatIsNoLogButNotAnEmptyLog)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray text;
        int badLine; // 0: an empty log
    } cases[] = {
        {"notLog", "first line\nsecond line\nthird line\n", 3},
        {"damagedLastLine",
         EventLine::header() + "2024-05-06\t08:00:00\t3\t\tP1\t\t\t\t9\r\r\nPK\x03\x04\r\r\n", 5},
        {"headerOnly", EventLine::header(), 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(log, c.text));
        // Both forms must refuse alike. For an empty log they differ: JSON still prints a valid
        // empty array, the table prints nothing.
        for (const bool json : {false, true}) {
            const CliRun run = runCli(json ? QStringList{"events", "show", log, "--json"}
                                           : QStringList{"events", "show", log});
            if (c.badLine) {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
                EXPECT_EQ(run.err,
                          QStringLiteral("corvald-cli: events show: %1: line %2 is no event and no event "
                                         "follows it (not an events log?)\n")
                              .arg(log)
                              .arg(c.badLine)
                              .toUtf8());
            } else {
                EXPECT_EQ(run.exitCode, 0) << run.err.constData();
                EXPECT_EQ(run.out, json ? QByteArray("[]\n") : QByteArray());
                EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
            }
        }
    }
}
