/*
 * Runs orv-sim and corvald-cli as child processes and waits for them with time limits. For the
 * simulator, start() launches it and waits for its ready line; then command() writes a line to its
 * stdin, and dump() and status() read the reply through readLine(), which keeps unread output in
 * m_pending between calls. Lines passed over during a wait are gone, so a command's reply should
 * be read before the next command is sent. Command-line runs are split into startCli() and
 * finishCli(), and runCli() does both.
 */
#include "support/SimProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

bool parseDump(const QList<QByteArray>& lines, ReceiverImage* image)
{
    if (lines.size() != ReceiverImage::BlockCount)
        return false;
    for (int b = 0; b < ReceiverImage::BlockCount; ++b) {
        const QByteArray bytes = QByteArray::fromHex(lines[b]);
        // fromHex skips characters that are not hex digits, so a damaged line comes out short and
        // is refused. Blocks before it are already copied, so the image may be partly changed when
        // this returns false.
        if (bytes.size() != ReceiverImage::BlockSize)
            return false;
        std::copy(bytes.cbegin(), bytes.cend(), image->block(b).begin());
    }
    return true;
}

} // namespace

QString SimProcess::binary(const QString& name)
{
    return QDir(QStringLiteral(CORVALD_BIN_DIR)).filePath(name);
}

SimProcess::SimProcess() : m_link(m_dir.filePath(QStringLiteral("link"))) {}

// The process is ended here, while m_dir and its folder still exist, and by force if it has not
// quit within 10 seconds.
SimProcess::~SimProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel(); // end of stdin makes it quit
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
    }
}

bool SimProcess::start(const QStringList& options)
{
    return start(m_dir.filePath(QStringLiteral("link")), options);
}

bool SimProcess::start(const QString& link, const QStringList& options)
{
    m_link = link;
    // Output left from an earlier process must not be taken for the new one's ready line.
    m_pending.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(binary(QStringLiteral("orv-sim")),
                     QStringList{QStringLiteral("--link"), linkPath()} + options);
    if (!m_process->waitForStarted(CeilingMs))
        return false;
    return !waitForLine("ready ").isEmpty();
}

bool SimProcess::running() const
{
    return m_process && m_process->state() == QProcess::Running;
}

void SimProcess::command(const QByteArray& line)
{
    m_process->write(line + '\n');
    m_process->waitForBytesWritten(CeilingMs);
}

bool SimProcess::readLine(QByteArray* line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Buffered lines are served before the time and state checks, so a line that has already
        // arrived is returned even after the simulator has exited.
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            *line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            return true;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !running())
            return false;
        if (m_process->waitForReadyRead(int(qMin<qint64>(left, 200))))
            m_pending += m_process->readAllStandardOutput();
    }
}

QByteArray SimProcess::waitForLine(const QByteArray& prefix, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    // The limit covers the whole search, not each line: after 300 ms of a 1000 ms limit, the next
    // read gets 700.
    while (readLine(&line, int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) {
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

bool SimProcess::dump(ReceiverImage* image)
{
    command("dump");
    QList<QByteArray> lines;
    QByteArray line;
    while (readLine(&line, CeilingMs)) {
        if (line == "end")
            return parseDump(lines, image);
        // Other output between the blocks is skipped by its length; parseDump() then checks the
        // number of blocks.
        if (line.size() == 2 * ReceiverImage::BlockSize)
            lines.append(line);
    }
    return false;
}

long long SimProcess::status(const QByteArray& key)
{
    command("status");
    const QByteArray line = waitForLine("status ");
    for (const QByteArray& field : line.split(' ')) {
        // The '=' keeps a key from matching a longer one, so "press" does not find "pressbits=3".
        // For "requests=12", mid(9) leaves 12.
        if (field.startsWith(key + '='))
            return field.mid(key.size() + 1).toLongLong();
    }
    return -1;
}

int SimProcess::quit()
{
    command("quit");
    if (!m_process->waitForFinished(CeilingMs))
        return -1;
    return m_process->exitCode();
}

std::unique_ptr<QProcess> startCli(const QStringList& arguments, const QProcessEnvironment& env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(SimProcess::binary(QStringLiteral("corvald-cli")), arguments);
    process->waitForStarted(SimProcess::CeilingMs);
    // With its stdin closed, the program reads end of file instead of waiting for input.
    process->closeWriteChannel();
    return process;
}

CliRun finishCli(QProcess& process, int ceilingMs)
{
    CliRun run;
    run.finished = process.waitForFinished(ceilingMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    // A crash and the kill above both give -1; finished tells them apart, being true after a
    // crash.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

CliRun runCli(const QStringList& arguments, const QProcessEnvironment& env, int ceilingMs)
{
    auto process = startCli(arguments, env);
    return finishCli(*process, ceilingMs);
}

bool waitUntil(const std::function<bool()>& done, int ceilingMs, int stepMs)
{
    QElapsedTimer clock;
    clock.start();
    // Tested before the clock, so done() is called at least once even with a limit of 0. The sleep
    // runs no event loop, so events queued for this thread are not delivered meanwhile.
    while (!done()) {
        if (clock.elapsed() > ceilingMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(qMax(0, stepMs)));
    }
    return true;
}
