#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

#include "core/link/ReceiverImage.h"

// The one way tests and benchmarks start orv-sim: a process on a pty in its
// own temporary folder, driven through its stdin and stdout. Every wait has a
// generous ceiling and reports failure when it is reached instead of hanging.
// Options are passed through as given, so callers name the simulator's
// options themselves.
class SimProcess
{
public:
    static constexpr int CeilingMs = 60000;

    SimProcess();
    ~SimProcess();

    // Starts orv-sim with --link DIR/link and the extra options, and waits
    // for its "ready" line.
    bool start(const QStringList& options);
    // The same on a link path of the caller's.
    bool start(const QString& link, const QStringList& options);
    bool running() const;

    // The link's path (the pty as a client opens it).
    QString linkPath() const { return m_link; }
    QString dir() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    void command(const QByteArray& line);
    // Waits for a stdout line starting with prefix; returns it (empty on time-out).
    QByteArray waitForLine(const QByteArray& prefix, int timeoutMs = CeilingMs);
    // The receiver's memory as the simulator holds it now.
    bool dump(ReceiverImage* image);
    // A figure of the "status" line (requests, awake, pressbits, ...); -1 on failure.
    long long status(const QByteArray& key);
    long long requests() { return status("requests"); }
    // Stops it with "quit" and waits for the exit; its exit code.
    int quit();

    static QString binary(const QString& name);

private:
    bool readLine(QByteArray* line, int timeoutMs);

    QTemporaryDir m_dir;
    QString m_link;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
};

// A run of corvald-cli.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool finished = false;
};

// Starts corvald-cli without waiting; finishCli collects it.
std::unique_ptr<QProcess> startCli(const QStringList& arguments,
                                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
CliRun finishCli(QProcess& process, int ceilingMs = 180000);

CliRun runCli(const QStringList& arguments,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
              int ceilingMs = 180000);

// Polls until done() holds or ceilingMs passes; true when it held.
bool waitUntil(const std::function<bool()>& done, int ceilingMs = SimProcess::CeilingMs, int stepMs = 10);
