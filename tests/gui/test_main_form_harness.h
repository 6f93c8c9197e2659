#pragma once

// A started program for the main window's tests: a private application-data
// folder, scripted dialogs, recorded shell and sound, the application context
// and the windows created from it in their start-up order.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/link/ReceiverSession.h"
#include "gui/app/AppContext.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainForm.h"
#include "gui/dialogs/MessageForm.h" // for the dispatcher's inline problemWindow()
#include "gui/link/ReceiverDispatcher.h"
#include "gui/options/OptionValues.h"
#include "platform/serial/ProgrammerDiscovery.h"
#include "support/RecordingShell.h"
#include "support/RecordingSound.h"
#include "support/ScriptedDialogs.h"
#include "unit/support_link_MemoryLine.h"

class MainFormHarness
{
public:
    MainFormHarness()
    {
        // The application-data folder: XDG_CONFIG_HOME, or APPDATA on Windows.
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        // Backups and the journal of writes too stay in the test's own folder.
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("APPDATA", home.path().toLocal8Bit());
        qputenv("LOCALAPPDATA", (home.path() + QStringLiteral("/data")).toLocal8Bit());
        qunsetenv("CORVALD_PORTS");
        qunsetenv("CORVALD_STARTUP_PROBE");
    }

    QString settingsFolder() const { return home.path() + QStringLiteral("/Brenik System/Corvald"); }
    QString configPath() const { return settingsFolder() + QStringLiteral("/config.txt"); }

    void writeConfig(const QByteArray& text) const
    {
        QDir().mkpath(settingsFolder());
        QFile f(configPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QByteArray readConfig() const
    {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The application context as the program makes it, on the settings
    // store written so far; create() makes it when the test has not.
    AppContext& createContext()
    {
        context = std::make_unique<AppContext>();
        return *context;
    }

    // Creates the windows (the options dialog's start-up work included)
    // without showing the main window. The connect at start is off unless
    // asked for: it would ask about the missing receiver in every test.
    TMainForm* create(const QStringList& arguments = {}, bool autoConnect = false)
    {
        if (!context)
            createContext();
        forms = std::make_unique<FormRegistry>(
            *context, StartupArguments::parse(QStringList{QStringLiteral("corvald")} + arguments));
        forms->createAll();
        main = forms->mainForm();
        if (!autoConnect) {
            OptionValues values = context->options().values();
            values.autoConnect = false;
            context->options().setValues(values);
        }
        // A machine's own programmers never reach the tests.
        setPorts({});
        return main;
    }

    // Creates and shows the main window (its first showing included).
    TMainForm* start(const QStringList& arguments = {}, bool autoConnect = false)
    {
        create(arguments, autoConnect);
        main->show();
        if (!QTest::qWaitForWindowExposed(main))
            qWarning("main window not exposed");
        return main;
    }

    void setPorts(const QStringList& names)
    {
        main->discovery().setLister([names] {
            ProgrammerPortList list;
            for (const QString& n : names)
                list.append({n, {}});
            return list;
        });
        main->discovery().refresh();
        // The list may already be the same as the system's: refill anyway.
        main->RefreshPorts();
        main->UpdatePortPresent();
    }

    // The options a test connects with: no whole read after connecting (the
    // test reads when it wants to) and autosave as given.
    void setConnectOptions(bool autoSave)
    {
        OptionValues values = context->options().values();
        values.loadEepromAfterConnect = false;
        values.autoSave = autoSave;
        context->options().setValues(values);
    }

    // Connects the started window through its connect command to port (listed
    // as the only port), the wait dialog and the progress of a load after
    // connecting (shown unless the load is over first) closing by themselves;
    // true once the session is ready. The caller sets the options first.
    bool connectToPort(const QString& port, int ceilingMs = 60000)
    {
        setPorts({port});
        const auto waitUntilClosed = [ceilingMs](QDialog* shown) {
            QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), ceilingMs);
        };
        dialogs.answerExec(waitUntilClosed);
        if (context->options().values().loadEepromAfterConnect)
            dialogs.answerExecIfShown(QStringLiteral("LoadingProgressForm"), waitUntilClosed);
        main->connectCommand()->trigger();
        return QTest::qWaitFor([this] { return context->session().state() == ReceiverSession::State::Ready; },
                               ceilingMs);
    }

    // The same for the simulated receiver on line, as the port "memory".
    bool connectOnMemoryLine(const std::shared_ptr<MemoryLine>& line, int ceilingMs = 60000)
    {
        context->session().setPortFactory(MemorySerialPort::factory(line));
        return connectToPort(QStringLiteral("memory"), ceilingMs);
    }

    // Starts the window and connects it to model on a new in-memory line
    // (handed back in line), autosave as given; nullptr when it does not connect.
    TMainForm* startOnMemoryLine(ReceiverModel& model, std::shared_ptr<MemoryLine>& line, bool autoSave,
                                 int ceilingMs = 60000)
    {
        line = std::make_shared<MemoryLine>();
        line->model = &model;
        start();
        setConnectOptions(autoSave);
        return connectOnMemoryLine(line, ceilingMs) ? main : nullptr;
    }

    // Ticks the window's side of the link until the link has no request
    // waiting and no answer queued: whatever the receiver had to say has been
    // handled, without waiting for the window's timer.
    bool settle(int ceilingMs = 60000)
    {
        return QTest::qWaitFor(
            [this] {
                main->dispatcher()->TimerQelTimer();
                return context->session().queuedRequests() == 0 &&
                       context->session().state() == ReceiverSession::State::Ready;
            },
            ceilingMs);
    }

    // The sheet as a test sets up its fixture, behind the edit layer's back
    // (the program itself changes it only through the edits).
    SheetDocument& document() { return const_cast<SheetDocument&>(context->document()); }

    template <typename T = QObject> T* find(const char* name) const
    {
        return main->findChild<T*>(QLatin1String(name));
    }

    QTemporaryDir home;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RecordingSound sound;
    // Made before the windows and gone after them, as in the program.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<FormRegistry> forms;
    TMainForm* main = nullptr;
};
