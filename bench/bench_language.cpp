// Language files: applying one to the running program (every window created,
// as at start-up), English and Polish in turn, goal <= 5 ms; and start-up with
// English chosen against start-up in Polish, in the same run, goal <= 1.1 x.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/language/LanguageFile.h"
#include "core/language/Texts.h"
#include "gui/app/AppContext.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/MainForm.h"
#include "gui/options/OptionValues.h"
#include "gui/options/Options.h"

namespace {

// Odd, like StartRuns, so the median is a value really measured: the 11th of 21, the 5th of 9.
// English goes first and therefore gets 11 of the 21 applications, Polish 10.
constexpr int Runs = 21;
constexpr int StartRuns = 9;

// Takes a copy, so sorting leaves the caller's list in its order. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A settings folder whose config.txt chooses language.
bool writeConfig(const QString& home, const QString& language)
{
    // The path below the settings folder must be the one corvald reads, since startOnce() passes
    // home on as XDG_CONFIG_HOME.
    const QString folder = home + QStringLiteral("/Brenik System/Corvald");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/config.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The file is closed when the function returns, so the text is on its way out of Qt's buffer
    // before a process is started to read it.
    file.write("[Interfejs]\r\nLanguage=" + language.toLatin1() + "\r\n");
    return true;
}

// Milliseconds from start to the main window's first paint; negative on failure.
double startOnce(const QString& home)
{
    // A copy for the child alone; this process's own environment stays as it is. Removing
    // CORVALD_PORTS keeps a port list set in the calling shell out of the timing.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALD_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("CORVALD_PORTS"));
    QProcess process;
    process.setProcessEnvironment(env);
    // Started before the process, so creating it and loading its libraries count as start-up time.
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(CORVALD_BIN_DIR "/corvald"), {});
    QByteArray out;
    // Output may arrive in pieces, so it is collected and searched as a whole; a word split over
    // two reads is still found. The wait also fails when the process ends early, and the last line
    // then turns the time into -1.
    while (!out.contains("shown")) {
        if (!process.waitForReadyRead(30000))
            break;
        out += process.readAllStandardOutput();
    }
    // Taken before waiting for the exit, so closing down is not counted.
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // Keeps this process from running on beside the next one and slowing its start.
    process.waitForFinished(10000);
    return out.contains("shown") ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString english = QStringLiteral(CORVALD_BIN_DIR "/English.lng");
    const QString polish = QStringLiteral(CORVALD_BIN_DIR "/Polski.lng");
    if (!QFile::exists(english) || !QFile::exists(polish)) {
        std::fprintf(stderr, "bench_language: %s and %s are needed\n", qPrintable(english),
                     qPrintable(polish));
        return 1;
    }

    // The block destroys the windows and their context before the start-ups are timed.
    std::vector<double> applyTimes;
    {
        AppContext context;
        FormRegistry forms(context, StartupArguments::parse({QStringLiteral("corvald")}));
        forms.createAll();
        TMainForm* main = forms.mainForm();
        // No connect at start: it would ask about the missing receiver.
        OptionValues values = context.options().values();
        values.autoConnect = false;
        context.options().setValues(values);
        main->show();
        QApplication::processEvents();
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            // Only the load itself is timed. The events it leaves behind, such as repaints, are
            // handled after the clock has been read, so they do not spill into the next
            // application's time.
            if (!main->language()->LoadLanguageFile(i % 2 ? polish : english))
                return 1;
            applyTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        }
        // The texts are shared by the whole program, so the last file applied (English, as i ends
        // at 20) is replaced by a default LanguageFile.
        Texts::current() = LanguageFile();
    }

    QTemporaryDir englishHome, polishHome;
    if (!writeConfig(englishHome.path(), QStringLiteral("English")) ||
        !writeConfig(polishHome.path(), QStringLiteral("Polski")))
        return 1;
    std::vector<double> englishStarts, polishStarts;
    startOnce(polishHome.path()); // the disk cache
    // The two languages take turns, so a change in the machine's load during the run touches both
    // medians alike and largely drops out of the ratio.
    for (int i = 0; i < StartRuns; ++i) {
        const double p = startOnce(polishHome.path());
        const double e = startOnce(englishHome.path());
        if (p < 0 || e < 0) {
            std::fprintf(stderr, "bench_language: corvald did not report its window\n");
            return 1;
        }
        polishStarts.push_back(p);
        englishStarts.push_back(e);
    }
    const double apply = median(applyTimes);
    // Above 1 means English starts slower: 210 ms against 200 ms gives 1.05 and meets the goal,
    // 230 ms gives 1.15 and does not.
    const double ratio = median(englishStarts) / median(polishStarts);
    std::printf("language files (median of %d applications, %d start-ups each)\n", Runs, StartRuns);
    std::printf("  apply to every window %8.2f ms   (goal <= 5 ms: %s)\n", apply,
                apply <= 5 ? "met" : "NOT met");
    std::printf("  start-up in Polish    %8.1f ms\n", median(polishStarts));
    std::printf("  start-up in English   %8.1f ms\n", median(englishStarts));
    std::printf("  ratio                 %8.2f x   (goal <= 1.1 x: %s)\n", ratio,
                ratio <= 1.1 ? "met" : "NOT met");
    return 0;
}
