/*
 * Checks that a second start of the program finds the running copy over a local socket, hands it a
 * file path and steps back. The running copy lives on the main thread, while each peer, a later
 * start or a raw socket, blocks on a helper thread as the main thread keeps processing events.
 * Messages are one line of UTF-8 answered with ok or refused, and the outcome shows in the
 * activated and refused signals. Each socket is a path inside the test's own temporary folder, so
 * tests cannot meet each other or a real copy.
 */
#include "platform/desktop/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The later start runs on a thread of its own, as it would in its own
// process: its blocking hand-over must not stall the running copy.
SingleInstance::Outcome startElsewhere(const QString& server, const QString& path)
{
    // Written by the helper thread and read only after wait() has succeeded, so no lock is needed.
    // The starting value is one the callers do not expect, so a start that never reported would
    // fail their comparison.
    SingleInstance::Outcome outcome = SingleInstance::Outcome::Alone;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(server);
        outcome = later.start(path);
    }));
    thread->start();
    // wait(10) gives up after 10 ms and events are processed in between. A plain wait() would
    // deadlock, as the copy that has to answer runs on this thread.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    return outcome;
}

// Raw bytes from a peer that is not the program.
QByteArray sendRaw(const QString& server, const QByteArray& bytes)
{
    // Stays empty when the connection fails or no answer comes within 3 seconds, which matches
    // neither expected reply.
    QByteArray reply;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(server);
        if (!socket.waitForConnected(3000))
            return;
        socket.write(bytes);
        // The helper thread runs no event loop, so the queued bytes leave only through these
        // blocking calls.
        socket.waitForBytesWritten(3000);
        if (socket.waitForReadyRead(3000))
            reply = socket.readAll();
    }));
    thread->start();
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    return reply;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLaterStartHandsItsFileOver();
    void messagesAreChecked_data();
    void messagesAreChecked();
    void hostilePeersAreRefused();
    void aStaleSocketIsReplaced();
    void theNameIsPerSettingsFolder();
};

void TestSingleInstance::aLaterStartHandsItsFileOver()
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("corvald.sock"));
    // A space and a letter outside ASCII show that the path survives its encoding on the way. The
    // file has to exist, because a missing one is refused.
    const QString sheet = dir.filePath(QStringLiteral("Dom ż.qel"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    SingleInstance first(server);
    QCOMPARE(first.start(QString()), SingleInstance::Outcome::Listening);
    QSignalSpy activated(&first, &SingleInstance::activated);
    QCOMPARE(startElsewhere(server, sheet), SingleInstance::Outcome::HandedOver);
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), sheet);
    // A start without a file only brings the running copy to the front.
    QCOMPARE(startElsewhere(server, QString()), SingleInstance::Outcome::HandedOver);
    QTRY_COMPARE(activated.size(), 2);
    QCOMPARE(activated.at(1).at(0).toString(), QString());
    // A path too long to send still finds the running copy: never a second one.
    QCOMPARE(startElsewhere(server, u'/' + QString(SingleInstance::MaxMessageBytes, u'a')),
             SingleInstance::Outcome::HandedOver);
    QTRY_COMPARE(activated.size(), 3);
    QCOMPARE(activated.at(2).at(0).toString(), QString());
    QVERIFY(first.isListening());
}

// FILE and DIR stand for paths known only once the temporary folder exists; messagesAreChecked()
// fills them in.
void TestSingleInstance::messagesAreChecked_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty: come to the front") << QByteArray() << true;
    QTest::newRow("a file") << QByteArray("FILE") << true;
    QTest::newRow("relative") << QByteArray("sheet.qel") << false;
    QTest::newRow("a folder") << QByteArray("DIR") << false;
    QTest::newRow("missing") << QByteArray("DIR/none.qel") << false;
    QTest::newRow("not UTF-8") << QByteArray("DIR/\xff\xfe.qel") << false;
    QTest::newRow("control character") << QByteArray("FILE\x01") << false;
    // One byte over the bound, and absolute, so being relative cannot be the reason for refusal.
    QTest::newRow("too long") << QByteArray("/") + QByteArray(SingleInstance::MaxMessageBytes, 'a') << false;
}

void TestSingleInstance::messagesAreChecked()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("a.qel"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    line.replace("FILE", sheet.toUtf8()).replace("DIR", dir.path().toUtf8());
    QString path;
    QString why;
    QCOMPARE(SingleInstance::acceptMessage(line, &path, &why), accepted);
    // A reason is given exactly when the message is refused.
    QCOMPARE(why.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(path, line.isEmpty() ? QString() : sheet);
}

void TestSingleInstance::hostilePeersAreRefused()
{
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("corvald.sock"));
    SingleInstance first(server);
    QVERIFY(first.listen());
    QSignalSpy activated(&first, &SingleInstance::activated);
    QSignalSpy refused(&first, &SingleInstance::refused);
    // Far past the bound without a line end: cut off at the bound.
    QCOMPARE(sendRaw(server, QByteArray(64 * 1024, 'x')), QByteArray("refused\n"));
    // An absolute path that exists, but a folder and not a file.
    QCOMPARE(sendRaw(server, QByteArray("/etc\n")), QByteArray("refused\n"));
    QCOMPARE(refused.size(), 2);
    QVERIFY(refused.at(0).at(0).toString().contains(QLatin1String("longer")));
    QCOMPARE(activated.size(), 0);
    // The server still serves after them.
    QCOMPARE(sendRaw(server, QByteArray("\n")), QByteArray("ok\n"));
    QCOMPARE(activated.size(), 1);
}

void TestSingleInstance::aStaleSocketIsReplaced()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString server = dir.filePath(QStringLiteral("corvald.sock"));
    // What a copy that crashed leaves: a bound socket nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(server);
    // Strictly shorter, so that the zeroed address keeps a terminating null after the copied path.
    QVERIFY(size_t(bytes.size()) < sizeof address.sun_path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing the descriptor does not remove the file, and a plain bind to this path would now
    // fail.
    QVERIFY(QFile::exists(server));

    SingleInstance next(server);
    QCOMPARE(next.start(QString()), SingleInstance::Outcome::Listening);
    QVERIFY(next.isListening());
    QCOMPARE(sendRaw(server, QByteArray("\n")), QByteArray("ok\n"));
#else
    QSKIP("a stale socket file is a Unix matter");
#endif
}

void TestSingleInstance::theNameIsPerSettingsFolder()
{
    const QString a = SingleInstance::serverNameFor(QStringLiteral("/home/a/.config/Brenik System/Corvald"));
    const QString b = SingleInstance::serverNameFor(QStringLiteral("/tmp/test/Brenik System/Corvald"));
    QVERIFY(a != b);
    // A trailing slash must not yield a second name, or two copies sharing one folder would miss
    // each other.
    QCOMPARE(SingleInstance::serverNameFor(QStringLiteral("/home/a/.config/Brenik System/Corvald/")), a);
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
