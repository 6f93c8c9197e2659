// corvald-cli receiver write cut short part-way (Ctrl-C) against orv-sim at
// the wire's own pace: one line saying what the receiver holds and the way
// back, exit code 6; with --backup the way back is a copy read just before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <memory>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

constexpr int CutShortExit = 6;

QProcessEnvironment cliEnv(const QString& dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    env.remove(QStringLiteral("CORVALD_PORTS"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}

bool writeBytes(const QString& path, const ReceiverImage& image)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(image.bytes().data()),
                                                         ReceiverImage::Size) == ReceiverImage::Size;
}

// A receiver with its own remotes, and a file with a remote in every slot.
struct Fixture
{
    SimProcess sim;
    QTemporaryDir home;
    ReceiverImage before = ReceiverModel::RandomMemory(11);
    QString file;

    bool start(bool wireTiming = true)
    {
        if (!writeBytes(sim.filePath("memory.bin"), before))
            return false;
        SettingsSheet sheet;
        CopyImageToSheet(ReceiverModel::RandomMemory(12), sheet);
        for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
            sheet.Remotes[std::size_t(slot)].SerialWord = std::uint32_t(0x200000 + slot);
        file = sim.filePath("nowy.qel");
        QString error;
        QStringList options{"--memory", sim.filePath("memory.bin")};
        if (wireTiming)
            options << "--wire-timing";
        return QelFileWriter::write(file, sheet, &error) && sim.start(options);
    }

    // Ctrl-C once the simulator has taken more requests than after.
    CliRun interruptAfter(QProcess& cli, long long after)
    {
        const bool begun = waitUntil([&] { return sim.requests() > after; }, SimProcess::CeilingMs, 20);
        EXPECT_TRUE(begun);
        ::kill(pid_t(cli.processId()), SIGINT);
        return finishCli(cli);
    }

    // The receiver's remotes as they are now, against what it held and what
    // the whole file would make of it: the fields go in planes, so a cut
    // leaves slots with some fields of each.
    void compare(bool* changed, bool* complete)
    {
        ReceiverImage now;
        ASSERT_TRUE(sim.dump(&now));
        ReceiverImage whole = before;
        SettingsSheet wanted;
        ASSERT_TRUE(QelFileReader().read(file, wanted));
        CopySheetToImage(wanted, whole);
        *changed = *complete = true;
        bool same = true;
        for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
            same = same && now.GetRemote(slot) == before.GetRemote(slot);
            *complete = *complete && now.GetRemote(slot) == whole.GetRemote(slot);
        }
        *changed = !same;
    }
};

} // namespace

TEST(CliReceiverCutShort, InterruptedWriteSaysWhatTheReceiverHolds)
{
    Fixture f;
    ASSERT_TRUE(f.start());
    const long long idle = f.sim.requests();
    auto cli = startCli({"receiver", "write", f.file, "--port", f.sim.linkPath()}, cliEnv(f.home.path()));
    // Well into the remotes' blocks, far from their end.
    const CliRun run = f.interruptAfter(*cli, idle + 60);
    EXPECT_EQ(run.exitCode, CutShortExit) << run.err.constData();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    EXPECT_TRUE(run.err.contains("cut short")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("now holds part of " + f.file.toLocal8Bit())) << run.err.constData();
    EXPECT_TRUE(run.err.contains("write " + f.file.toLocal8Bit() + " again")) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    // The line tells the truth: the receiver holds neither the one nor the other.
    bool changed = false;
    bool complete = false;
    f.compare(&changed, &complete);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(complete);
    EXPECT_EQ(f.sim.status("awake"), 0) << "the command ends with the sign-off";
}

TEST(CliReceiverCutShort, BackupIsTheWayBack)
{
    Fixture f;
    ASSERT_TRUE(f.start());
    auto cli = startCli({"receiver", "write", f.file, "--backup", "--port", f.sim.linkPath()},
                        cliEnv(f.home.path()));
    // The copy is on disk before the first block is written.
    QByteArray out;
    ASSERT_TRUE(waitUntil([&] {
        cli->waitForReadyRead(50);
        out += cli->readAllStandardOutput();
        return out.contains('\n');
    }));
    const QDir folder(f.home.filePath("Brenik System/Corvald/backups"));
    const QStringList copies = folder.entryList({"*.qel"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = folder.filePath(copies.first());
    EXPECT_EQ(out, "read the receiver on " + f.sim.linkPath().toLocal8Bit() + " into " + copy.toLocal8Bit() +
                       "\n");
    EXPECT_TRUE(copies.first().contains("+v2.7_")) << qPrintable(copies.first());
    SettingsSheet saved;
    ASSERT_TRUE(QelFileReader().read(copy, saved));
    SettingsSheet expected;
    CopyImageToSheet(f.before, expected);
    EXPECT_TRUE(saved.Remotes == expected.Remotes);

    const CliRun run = f.interruptAfter(*cli, f.sim.requests() + 60);
    EXPECT_EQ(run.exitCode, CutShortExit) << run.err.constData();
    EXPECT_TRUE(run.err.contains("or write back " + copy.toLocal8Bit())) << run.err.constData();

    // And the way back works: the copy written whole restores the receiver.
    const CliRun back =
        runCli({"receiver", "write", copy, "--port", f.sim.linkPath()}, cliEnv(f.home.path()));
    EXPECT_EQ(back.exitCode, 0) << back.err.constData();
    ReceiverImage now;
    ASSERT_TRUE(f.sim.dump(&now));
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
        ASSERT_EQ(now.GetRemote(slot).SerialWord, f.before.GetRemote(slot).SerialWord) << "slot " << slot;
}

TEST(CliReceiverCutShort, BackupThatCannotBeSavedWritesNothing)
{
    Fixture f;
    ASSERT_TRUE(f.start(false));
    // The data folder is a file: the backups folder cannot be made.
    const QString blocked = f.home.filePath("plik");
    QFile(blocked).open(QIODevice::WriteOnly);
    const CliRun run =
        runCli({"receiver", "write", f.file, "--backup", "--port", f.sim.linkPath()}, cliEnv(blocked));
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    EXPECT_TRUE(run.err.contains("nothing written")) << run.err.constData();
    ReceiverImage now;
    ASSERT_TRUE(f.sim.dump(&now));
    EXPECT_TRUE(now.bytes() == f.before.bytes());
}
