// drvstarter: runs the driver installer from its own folder with -remove,
// waits for it, pauses a second, then runs it with -auto.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/SimProcess.h"

namespace {

// Runs a copy of the drvstarter program from a temporary folder, with a shell script in place of
// the driver installer, and judges the launcher by what the script logged. The program is copied
// in before each test; the test then adds the script or leaves it out, and starts the launcher
// with a second folder as its working folder. The script's runs.log carries the order, switches
// and times back to the test.
class DrvStarter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString built = SimProcess::binary(QStringLiteral("drvstarter"));
        // Skipping in SetUp also keeps the test body from running.
        if (!QFile::exists(built))
            GTEST_SKIP() << "drvstarter is built only with the desktop parts";
        ASSERT_TRUE(QFile::copy(built, m_folder.filePath("drvstarter")));
        QFile::setPermissions(m_folder.filePath("drvstarter"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The script finds its log through $0 because the working folder is elsewhere. The 0.3 s sleep
    // gives each run some length, so a launcher that did not wait would log the second start
    // before the first end.
    void installFakeInstaller()
    {
        // Logs each run's switch, working folder and start/end times in ms.
        const QByteArray script = "#!/bin/sh\n"
                                  "log=\"$(dirname \"$0\")/runs.log\"\n"
                                  "echo \"start $* $(pwd) $(date +%s%3N)\" >> \"$log\"\n"
                                  "sleep 0.3\n"
                                  "echo \"end $* $(date +%s%3N)\" >> \"$log\"\n";
        QFile file(m_folder.filePath("USBDriverInstaller"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        // Closed before it is run, since Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    CliRun runLauncher()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // Not the launcher's folder, so an installer looked up in the working folder would not be
        // found.
        process.setWorkingDirectory(m_elsewhere.path());
        process.start(m_folder.filePath("drvstarter"), {});
        process.closeWriteChannel();
        CliRun run;
        run.finished = process.waitForFinished(60000);
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_elsewhere;
};

} // namespace

TEST_F(DrvStarter, RemovesThenInstallsAfterAPause)
{
    installFakeInstaller();
    const CliRun run = runLauncher();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();

    QFile log(m_folder.filePath("runs.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Without trimmed() the final newline would add a fifth, empty element.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << log.fileName().toStdString();
    const QByteArray cwd = m_elsewhere.path().toLocal8Bit();
    const QList<QByteArray> first = lines[0].split(' ');
    const QList<QByteArray> firstEnd = lines[1].split(' ');
    const QList<QByteArray> second = lines[2].split(' ');
    EXPECT_EQ(first.mid(0, 3), (QList<QByteArray>{"start", "-remove", cwd}));
    EXPECT_EQ(firstEnd.mid(0, 2), (QList<QByteArray>{"end", "-remove"}));
    EXPECT_EQ(second.mid(0, 3), (QList<QByteArray>{"start", "-auto", cwd}));
    // Only start lines hold the folder, so the time is field 3 there and field 2 in an end line.
    // An end at 5300 needs the next start at 6300 or later.
    EXPECT_GE(second.value(3).toLongLong() - firstEnd.value(2).toLongLong(), 1000);
}

TEST_F(DrvStarter, MissingInstallerIsReportedOnce)
{
    const CliRun run = runLauncher();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // With no script in place neither step can run, yet the message must come once, not once for
    // each step.
    EXPECT_EQ(run.err.count("Can not run driver installer application."), 1) << run.err.constData();
}
