// Start-up time of corvald: from starting the process to its main window's
// first paint, against a bare QMainWindow started the same way (this program
// with --bare-window) in the same run. Target: corvald within 1.5 x the bare
// window. Both report through StartupProbe ("shown" on stdout, then exit).
// For reference only, the same bare window with one line of text is timed
// too: the bare window draws no text, so it never loads the font system,
// which any window with text pays for (about 10 ms here).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/app/StartupProbe.h"

namespace {

constexpr int Runs = 11;
constexpr double Target = 1.5;

int bareWindow(int argc, char** argv, bool withText)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(791, 704);
    window.setWindowTitle(QStringLiteral("bare"));
    if (withText)
        window.setCentralWidget(new QLabel(QStringLiteral("Wybierz port i połącz się")));
    StartupProbe::reportWhenPainted(&window);
    window.show();
    return app.exec();
}

// Milliseconds from start to "shown", or a negative number on failure.
double timeOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains("shown")) {
        if (!process.waitForReadyRead(30000))
            break;
        out += process.readAllStandardOutput();
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(10000);
    if (!out.contains("shown")) {
        std::fprintf(stderr, "bench_startup: %s did not report its window: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--bare-window") == 0 || qstrcmp(argv[i], "--bare-window-text") == 0)
            return bareWindow(argc, argv, qstrcmp(argv[i], "--bare-window-text") == 0);

    QCoreApplication app(argc, argv);
    const QString corvald = QStringLiteral(CORVALD_BIN_DIR "/corvald");
    const QString bare = QCoreApplication::applicationFilePath();
    QTemporaryDir home; // a first run's empty settings folder; nothing is written there

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALD_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.remove(QStringLiteral("CORVALD_PORTS"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && env.value(QStringLiteral("DISPLAY")).isEmpty() &&
        env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // One of each to warm the disk cache, then alternating runs.
    if (timeOnce(bare, {QStringLiteral("--bare-window")}, env) < 0 || timeOnce(corvald, {}, env) < 0)
        return 1;
    std::vector<double> bareTimes, corvaldTimes, textTimes;
    for (int i = 0; i < Runs; ++i) {
        const double b = timeOnce(bare, {QStringLiteral("--bare-window")}, env);
        const double c = timeOnce(corvald, {}, env);
        const double t = timeOnce(bare, {QStringLiteral("--bare-window-text")}, env);
        if (b < 0 || c < 0 || t < 0)
            return 1;
        bareTimes.push_back(b);
        corvaldTimes.push_back(c);
        textTimes.push_back(t);
    }
    const double bareMs = median(bareTimes);
    const double corvaldMs = median(corvaldTimes);
    const double ratio = corvaldMs / bareMs;
    std::printf("start-up to the main window shown (median of %d, platform %s)\n", Runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"))));
    std::printf("  bare QMainWindow  %8.1f ms\n", bareMs);
    std::printf("  corvald           %8.1f ms\n", corvaldMs);
    std::printf("  ratio             %8.2f x   (target <= %.1f x: %s)\n", ratio, Target,
                ratio <= Target ? "met" : "NOT met");
    std::printf("  for reference: bare QMainWindow with one label %8.1f ms (corvald %.2f x that)\n",
                median(textTimes), corvaldMs / median(textTimes));
    return 0;
}
