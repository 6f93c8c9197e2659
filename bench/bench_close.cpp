// Closing time of corvald with no receiver connected: from the close of the
// shown main window (CORVALD_STARTUP_PROBE=close prints "closing" and closes
// it the ordinary way) to the end of the process. Target: 300 ms. Arguments
// are handed to corvald ("--port PATH" lists a port without connecting).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr double TargetMs = 300;

// Milliseconds from "closing" to the process's end, or a negative number on failure.
double timeOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains("closing")) {
        if (!process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "bench_close: no \"closing\": %s\n",
                         process.readAllStandardError().constData());
            process.kill();
            process.waitForFinished();
            return -1;
        }
        out += process.readAllStandardOutput();
    }
    QElapsedTimer clock;
    clock.start();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString corvald = QStringLiteral(CORVALD_BIN_DIR "/corvald");
    QTemporaryDir home;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALD_STARTUP_PROBE"), QStringLiteral("close"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.remove(QStringLiteral("CORVALD_PORTS"));
    // No connection attempt at start: with no programmer it would report so in
    // a message box, which nobody here answers.
    QDir(home.path()).mkpath(QStringLiteral("Brenik System/Corvald"));
    QFile config(home.filePath(QStringLiteral("Brenik System/Corvald/config.txt")));
    if (!config.open(QIODevice::WriteOnly) || config.write("[Automatyzacja]\r\nAutopolaczenie=Nie\r\n") < 0) {
        std::fprintf(stderr, "bench_close: cannot write %s\n", qPrintable(config.fileName()));
        return 1;
    }
    config.close();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && env.value(QStringLiteral("DISPLAY")).isEmpty() &&
        env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // "--port PATH" is handed on: a listed programmer port that is not connected.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        const double ms = timeOnce(corvald, arguments, env);
        if (ms < 0)
            return 1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double medianMs = times[times.size() / 2];
    std::printf("closing with no receiver connected, to the end of the process (median of %d)\n", Runs);
    std::printf("  corvald  %8.1f ms   (target <= %.0f ms: %s; fastest %.1f, slowest %.1f)\n", medianMs,
                TargetMs, medianMs <= TargetMs ? "met" : "NOT met", times.front(), times.back());
    return 0;
}
