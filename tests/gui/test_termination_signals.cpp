// The end of the session (SIGTERM, SIGHUP) closes the program as a close of
// its window does: a child corvald, offscreen on a fresh settings folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

#ifdef Q_OS_UNIX

constexpr int Ceiling = 60000;

// Whether pid catches signalNumber yet (its handler is installed).
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}
#endif

} // namespace

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalClosesAndStores_data();
    void signalClosesAndStores();
};

void TestTerminationSignals::signalClosesAndStores_data()
{
#ifndef Q_OS_UNIX
    QSKIP("the signals are POSIX ones");
#else
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("autoConnect");
    // Connecting at start finds no receiver: its message is open when the
    // signal comes, and is not answered.
    QTest::newRow("SIGTERM over a message") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
#endif
}

void TestTerminationSignals::signalClosesAndStores()
{
#ifdef Q_OS_UNIX
    QFETCH(int, signalNumber);
    QFETCH(bool, autoConnect);
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Brenik System/Corvald");
    if (!autoConnect) {
        QVERIFY(QDir().mkpath(folder));
        QFile config(folder + QStringLiteral("/config.txt"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[Automatyzacja]\r\nAutopolaczenie=Nie\r\n");
    }
    QProcess corvald;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.remove(QStringLiteral("CORVALD_PORTS"));
    env.remove(QStringLiteral("CORVALD_STARTUP_PROBE"));
    corvald.setProcessEnvironment(env);
    corvald.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    corvald.start(QStringLiteral(CORVALD_BIN_DIR "/corvald"), {});
    QVERIFY(corvald.waitForStarted(Ceiling));
    QTRY_VERIFY_WITH_TIMEOUT(catches(corvald.processId(), signalNumber), Ceiling);
    // Up far enough to have shown its window (and asked its question).
    QTest::qWait(500);

    QCOMPARE(::kill(pid_t(corvald.processId()), signalNumber), 0);
    QVERIFY(corvald.waitForFinished(Ceiling));
    QCOMPARE(corvald.exitStatus(), QProcess::NormalExit);
    QCOMPARE(corvald.exitCode(), 0);
    QFile config(folder + QStringLiteral("/config.txt"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray stored = config.readAll();
    QVERIFY2(stored.contains("Language=Polski"), stored.constData());
    QVERIFY2(stored.contains("[Pilot]"), stored.constData());
#endif
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "test_termination_signals.moc"
