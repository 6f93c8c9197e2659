// The main window's commands: the port list, the connection (automatic, or
// waiting for a held port), hints, the help menu and "Koniec".
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>

#include "core/link/ReceiverModel.h"
#include "gui/app/HelpCommands.h"
#include "gui/help/THelpForm.h"
#include "gui/widgets/MainStatusBar.h"
#include "platform/desktop/ProgramFiles.h"
#include "support/FakeClock.h"
#include "test_main_form_harness.h"

// Drives the main window's commands by finding widgets and actions under their object names, then
// checks what reaches the session, the dialogs, the shell and the settings file. Tests that need a
// window build their own harness, whose dialogs replay queued answers and whose shell collects the
// addresses it is asked to open. An answer therefore has to be queued before the command that uses
// it is triggered. The waiting-port test also swaps in a fake clock and an in-memory line, so that
// retries follow the test and not real time. The folder rules for program files are checked
// without a window.
class TestMainFormCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portListFollowsTheProgrammers();
    void portsNamedOnTheCommandLineOrInTheEnvironmentAreListed();
    void timerAutomatConnectsOnceWhenAsked();
    void connectWaitsForAHeldPortOnTheContextsClock();
    void hintsGoToStatusPanelOne();
    void manualsAndUpdatePage();
    void updateWithoutServerOpensTheReleasePage();
    void programFilesInABuildTreeAndInstalled();
    void quitClosesTheWindow();
};

// No port is opened in this test: setConnectedPort() only gives the window a name. Whether the
// session sees its port as present therefore comes purely from comparing that name with each new
// list.
void TestMainFormCommands::portListFollowsTheProgrammers()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    auto* ports = h.find<QComboBox>("ComboBoxPorts");
    auto* connect = h.find<QPushButton>("ButtonConnect");

    h.setPorts({"/dev/ttyACM0", "/dev/ttyACM1"});
    QCOMPARE(ports->count(), 2);
    QCOMPARE(ports->currentText(), QStringLiteral("/dev/ttyACM0"));
    QVERIFY(connect->isEnabled());
    QVERIFY(!h.context->session().portPresent()); // nothing connected

    // Connected to the second: it stays selected while listed and the link knows its port is there.
    m->setConnectedPort("/dev/ttyACM1");
    // The same list is sent again so that it is matched against the name just set. The selection
    // has to move from ttyACM0 to ttyACM1.
    h.setPorts({"/dev/ttyACM0", "/dev/ttyACM1"});
    QCOMPARE(ports->currentText(), QStringLiteral("/dev/ttyACM1"));
    QVERIFY(h.context->session().portPresent());
    h.setPorts({"/dev/ttyACM0"});
    // With the connected port gone from the list nothing is selected. Falling back to ttyACM0
    // would show a port that is not the connected one.
    QCOMPARE(ports->currentIndex(), -1);
    QVERIFY(connect->isEnabled()); // still the way to disconnect
    QVERIFY(!h.context->session().portPresent());

    // The name is cleared before the list is emptied. A connected port needs the button for
    // disconnecting, so only "nothing connected and nothing listed" may disable it.
    m->setConnectedPort({});
    h.setPorts({});
    QCOMPARE(ports->count(), 0);
    QVERIFY(!connect->isEnabled());
}

void TestMainFormCommands::portsNamedOnTheCommandLineOrInTheEnvironmentAreListed()
{
    // A simulator's pty (here: any existing path) is listed like a programmer.
    MainFormHarness h;
    QTemporaryDir ptys;
    const QString fromEnvironment = ptys.filePath("sim-a");
    const QString fromCommandLine = ptys.filePath("sim-b");
    for (const QString& path : {fromEnvironment, fromCommandLine}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    qputenv("CORVALD_PORTS", (fromEnvironment + QDir::listSeparator() + ptys.filePath("gone")).toLocal8Bit());
    FormRegistry forms(h.createContext(), StartupArguments::parse({"corvald", "--port", fromCommandLine}));
    forms.createAll();
    qunsetenv("CORVALD_PORTS");
    auto* ports = forms.mainForm()->findChild<QComboBox*>("ComboBoxPorts");
    QStringList listed;
    for (int i = 0; i < ports->count(); ++i)
        listed << ports->itemText(i);
    QVERIFY2(listed.contains(fromEnvironment) && listed.contains(fromCommandLine),
             qPrintable(listed.join(u' ')));
    QVERIFY(!listed.contains(ptys.filePath("gone")));
    QVERIFY(forms.mainForm()->findChild<QPushButton*>("ButtonConnect")->isEnabled());
}

void TestMainFormCommands::timerAutomatConnectsOnceWhenAsked()
{
    {
        MainFormHarness h;
        h.create({}, true);
        // The window has been created but not shown, so the spy is in place before showing it can
        // lead to a connect.
        QSignalSpy connects(h.main->connectCommand(), &QAction::triggered);
        // No programmer is listed: the connect says so.
        h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Nie wykryto odbiornika radiowego ORV"));
        h.main->show();
        QTRY_COMPARE(connects.count(), 1);
        QVERIFY(!h.find<QTimer>("TimerAutomat")->isActive());
        // QTRY_COMPARE stops at the first trigger. The extra wait gives a repeated one time to
        // arrive before the count is read again.
        QTest::qWait(20);
        QCOMPARE(connects.count(), 1);
    }
    {
        MainFormHarness h;
        h.writeConfig("[Automatyzacja]\r\nAutopolaczenie=Nie\r\n");
        h.create({}, true); // as the store says
        QSignalSpy connects(h.main->connectCommand(), &QAction::triggered);
        h.main->show();
        // A count of zero proves nothing while the timer is still running, so the test first waits
        // until it is inactive.
        QTRY_VERIFY(!h.find<QTimer>("TimerAutomat")->isActive());
        QTest::qWait(20);
        QCOMPARE(connects.count(), 0);
    }
}

// The wait dialog only waits: the session tries the held port again when the
// context's clock has moved on a second, however long the dialog shows, and
// the connection follows once the port is free.
void TestMainFormCommands::connectWaitsForAHeldPortOnTheContextsClock()
{
    // An upper limit in milliseconds for the polling checks. They go on as soon as their condition
    // holds, so a large value costs time only when something fails.
    constexpr int Ceiling = 30000;
    // The receiver's side outlives the link's worker, which reads the clock
    // and signs off on the line until the window is gone.
    FakeClock clock;
    ReceiverModel model;
    auto line = std::make_shared<MemoryLine>();
    line->model = &model;
    // Locals are destroyed in reverse order, so standing below the clock, the model and the line
    // makes the harness go first.
    MainFormHarness h;
    // The context is created separately so that the clock is already set when start() builds the
    // window.
    h.createContext().setClock(&clock);
    h.start();
    h.setConnectOptions(false);
    // The link's worker uses the same line, so both lambdas take its mutex before touching a
    // field.
    const auto hold = [&line](bool held) {
        std::lock_guard lock(line->mutex);
        line->openFailure = held ? SerialPortError::Kind::Busy : SerialPortError::Kind::None;
    };
    const auto opens = [&line] {
        std::lock_guard lock(line->mutex);
        return line->opens;
    };
    hold(true);
    // The port is already held when the factory is installed, so the very first open fails as busy
    // and the wait dialog is needed.
    h.context->session().setPortFactory(MemorySerialPort::factory(line));
    h.setPorts({QStringLiteral("memory")});

    // This runs while the dialog is up, inside the trigger() call below, so it has to be queued
    // first. The polling checks keep events running, which lets the dialog close itself at the
    // end.
    h.dialogs.answerExec([&](QDialog* shown) {
        QTRY_COMPARE_WITH_TIMEOUT(opens(), 1, Ceiling);
        QVERIFY(h.context->session().retryingOpen());
        // Longer than a second of the dialog's ticks; the context's clock stands still.
        QTest::qWait(ReceiverSession::OpenRetryMs + 300);
        // Real time has passed the retry interval by 300 ms, yet there is still one open. Only the
        // context's clock may cause a retry.
        QCOMPARE(opens(), 1);
        clock.advance(ReceiverSession::OpenRetryMs);
        QTRY_COMPARE_WITH_TIMEOUT(opens(), 2, Ceiling);
        QVERIFY(shown->isVisible());
        // The port is freed before the clock moves. In the other order the third attempt could
        // still find it busy, and a further advance would be needed.
        hold(false);
        clock.advance(ReceiverSession::OpenRetryMs);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
    });
    h.main->connectCommand()->trigger();
    QCOMPARE(h.dialogs.executed(), QStringList{QStringLiteral("ConnectingForm")});
    QVERIFY(h.context->session().isOpen());
    QVERIFY(!h.context->session().retryingOpen());
    // Three opens in all: the first one, a retry that still finds the port held, and the retry
    // that succeeds.
    QCOMPARE(opens(), 3);
    QCOMPARE(h.find<QPushButton>("ButtonConnect")->text(), QStringLiteral("Rozłącz"));
}

void TestMainFormCommands::hintsGoToStatusPanelOne()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QStatusTipEvent plain(QStringLiteral("Cofa zmianę"));
    // sendEvent() delivers at once, so the panel can be read on the next line and the event can
    // live on the stack.
    QCoreApplication::sendEvent(m, &plain);
    QCOMPARE(m->status()->panelText(1), QStringLiteral("Cofa zmianę"));
    // A hint may hold a short and a long text divided by a bar. The panel shows the part after the
    // bar.
    QStatusTipEvent twoPart(QStringLiteral("Krótki|Długi opis"));
    QCoreApplication::sendEvent(m, &twoPart);
    QCOMPARE(m->status()->panelText(1), QStringLiteral("Długi opis"));
    QCOMPARE(h.find<QWidget>("ToolBtnSaveFile")->statusTip(),
             QStringLiteral("Zapisuje widoczny arkusz nastaw QEL ORV do pliku na dysku"));
}

void TestMainFormCommands::manualsAndUpdatePage()
{
    MainFormHarness h;
    h.writeConfig("[Aktualizacje]\r\nSerwer=https://updates.example.test/\r\n");
    TMainForm* m = h.start();

    // F1: the program's own manual in the help window, in the current
    // language; its button hands the PDF the build made to the desktop.
    auto* soft = h.find<QAction>("MainMenuHelpSoft");
    QCOMPARE(soft->shortcut(), QKeySequence(Qt::Key_F1));
    soft->trigger();
    auto* help = h.forms->form<THelpForm>();
    QVERIFY(help && help->isVisible());
    const QString folder = ProgramFiles::folder(ProgramFiles::Kind::Manual);
    QCOMPARE(help->manualPath(), folder + QStringLiteral("/software_Polski.md"));
    QVERIFY(h.shell.opened.isEmpty());
    help->ButtonOpenPdf->click();
    QCOMPARE(h.shell.opened.size(), 1);
    const QString manual = h.shell.opened[0].toLocalFile();
    QCOMPARE(manual, folder + QStringLiteral("/software_Polski.pdf"));
    QVERIFY(QFileInfo(manual).size() > 10000);
    // A desktop with no PDF viewer: said so, with the file's path.
    h.shell.result = false;
    h.dialogs.answerMessage(MbResult::Ok,
                            QStringLiteral("Żaden program na tym komputerze nie otwiera plików PDF. Plik "
                                           "instrukcji:\n") +
                                manual);
    help->ButtonOpenPdf->click();
    QCOMPARE(h.dialogs.messages().last().caption, QStringLiteral("Błąd otwierania pliku pomocy"));
    h.shell.result = true;
    h.shell.opened.clear();
    help->close();

    // The maker's manuals are the user's to add: a missing one says where it
    // belongs, and nothing is opened.
    const QString userManuals = QFileInfo(h.configPath()).absolutePath() + QStringLiteral("/manual");
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Umieść plik PDF od producenta tutaj:\n") +
                                              userManuals + QStringLiteral("/hardware_Polski.pdf"));
    h.find<QAction>("MainMenuHelpReciever")->trigger();
    QCOMPARE(h.dialogs.messages().last().caption, QStringLiteral("Błąd otwierania pliku pomocy"));
    QCOMPARE(h.shell.opened.size(), 0);
    QVERIFY(QDir().mkpath(userManuals));
    QFile pdf(userManuals + QStringLiteral("/interface.pdf"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    h.find<QAction>("MainMenuHelpInterface")->trigger();
    QCOMPARE(h.shell.opened.size(), 1);
    QCOMPARE(h.shell.opened[0].toLocalFile(), pdf.fileName());

    // With an update server set, its page for this version.
    h.find<QAction>("MainMenuUpdate")->trigger();
    QCOMPARE(h.shell.opened.size(), 2);
    QCOMPARE(h.shell.opened[1].toString(QUrl::FullyEncoded),
             QStringLiteral("https://updates.example.test/update?corvusb=%1.0%20")
                 .arg(QStringLiteral(CORVALD_VERSION)));
    QCOMPARE(HelpCommands::updateAddress("http://h", "1.2.3.4"),
             QStringLiteral("http://h/update?corvusb=1.2.3.4 "));
    QCOMPARE(HelpCommands::updateAddress("http://h", "1.x"), QString());
    QCOMPARE(HelpCommands::updateAddress({}, "1.2.3.4"), QString());
    Q_UNUSED(m);
}

void TestMainFormCommands::updateWithoutServerOpensTheReleasePage()
{
    MainFormHarness h;
    h.start();
    // No configuration was written, so no update server is set and the command falls back to the
    // release page.
    h.find<QAction>("MainMenuUpdate")->trigger();
    QCOMPARE(h.shell.opened.size(), 1);
    QCOMPARE(h.shell.opened[0], QUrl(QStringLiteral(CORVALD_RELEASES_URL)));
}

void TestMainFormCommands::programFilesInABuildTreeAndInstalled()
{
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("build/bin"))));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/bin"))));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/share/corvald"))));
    const QString build = root.filePath(QStringLiteral("build/bin"));
    const QString usr = root.filePath(QStringLiteral("usr"));
    using K = ProgramFiles::Kind;
    const struct
    {
        QString program;
        K kind;
        QString expected;
    } cases[] = {
        {build, K::Languages, build},
        {build, K::Manual, build + QStringLiteral("/manual")},
        {build, K::Modules, build},
        {usr + QStringLiteral("/bin"), K::Languages, usr + QStringLiteral("/share/corvald/languages")},
        {usr + QStringLiteral("/bin"), K::Manual, usr + QStringLiteral("/share/corvald/manual")},
        {usr + QStringLiteral("/bin"), K::Modules, usr + QStringLiteral("/lib/corvald")},
    };
    for (const auto& c : cases)
        QCOMPARE(ProgramFiles::folder(c.kind, c.program), c.expected);

    // This build tree holds what the program looks for.
    QVERIFY(!ProgramFiles::installed(QCoreApplication::applicationDirPath()));
    QVERIFY(QFileInfo::exists(ProgramFiles::folder(K::Languages) + QStringLiteral("/Polski.lng")));
    QVERIFY(QFileInfo::exists(ProgramFiles::folder(K::Languages) + QStringLiteral("/English.lng")));
    QVERIFY(QFileInfo::exists(ProgramFiles::folder(K::Manual) + QStringLiteral("/software_English.pdf")));
#ifndef Q_OS_WIN
    // Windows has no sound module: its sound is the system's own.
    QVERIFY(QFileInfo::exists(ProgramFiles::folder(K::Modules) + QStringLiteral("/corvald-sound.so")));
#endif
}

// A fresh sheet has nothing unsaved, so no question is queued. The configuration file appearing
// afterwards shows that the close ran through to storing the settings.
void TestMainFormCommands::quitClosesTheWindow()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    h.find<QAction>("MainMenuQuit")->trigger();
    QVERIFY(!m->isVisible());
    QVERIFY(QFileInfo::exists(h.configPath()));
}

QTEST_MAIN(TestMainFormCommands)
#include "test_main_form_commands.moc"
