// The connected receiver in the main window, against the simulator on a pty:
// connecting, the PIN, whole and single transfers, the locks, the backup.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "core/link/ReceiverSession.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/link/MiscPanel.h"
#include "gui/link/SecurityPanel.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/link/TransferCommands.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ToggleButton.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"

namespace {

// Upper limit in milliseconds for the waits below. A wait ends as soon as its condition holds, so
// the full minute is spent only on a failure.
constexpr int Ceiling = 60000;

// A window whose scripted answer waits for it to close by itself.
void waitUntilClosed(QDialog* shown)
{
    // Keeps the event loop running while it polls, so the work behind the dialog can go on and
    // close it. A failure here returns from this helper only, not from the test that queued it.
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

// Meant as a scripted answer, called while the prompt is open. If another dialog turns up, the
// cast gives null and the check fails before a field is touched.
void typePin(QDialog* shown, const QString& pin)
{
    auto* form = qobject_cast<TFormPin*>(shown);
    QVERIFY(form);
    QTest::keyClicks(form->EditPin, pin);
    form->ButtonOk->click();
}

QString panel(TMainForm* m, int index)
{
    return m->status()->panelText(index);
}

// The flags of the first message that contains text.
unsigned flagsOf(const MainFormHarness& h, const QString& text)
{
    // Messages are searched from the oldest, so when a question was asked twice the flags are
    // those of the first time.
    for (const auto& message : h.dialogs.messages())
        if (message.text.contains(text))
            return message.flags;
    // All bits set matches no flag combination compared in these tests, so a message that never
    // appeared fails the comparison instead of passing as 0.
    return ~0u;
}

// The receiver's commands that are enabled; none without a receiver with access.
QStringList enabledReceiverCommands(TMainForm* m)
{
    // Collects object names rather than a count, so a failed comparison with the empty list prints
    // which commands were left on. A command added to the window has to be added here too, or
    // these tests will not notice it.
    MainLayout* l = m->ui();
    QStringList on;
    for (QAction* a : {l->dataOperations->loadChip, l->dataOperations->saveChip,
                       l->sheetPage->MenuRemoteLoadEprom, l->sheetPage->MenuRemoteSaveEprom})
        if (a->isEnabled())
            on << a->objectName();
    QList<QWidget*> widgets = {l->dataOperations->ToolBtnLoadChip,
                               l->dataOperations->ToolBtnSaveChip,
                               l->virtualRemote->RemoteSettingsButton,
                               l->virtualRemote->ButtonRemoteShow,
                               l->security->ButtonPin,
                               l->security->CheckBoxGlobalnaBlokadaKopiowania,
                               l->security->CheckBoxAdministracyjnaBlokadaKopiowania,
                               l->misc->ButtonReset};
    for (QPushButton* b : l->virtualRemote->ButtonRemote)
        widgets << b;
    // QWidget::isEnabled() is also false when a parent is disabled, so switching off a whole panel
    // counts as switching off its buttons.
    for (QWidget* w : widgets)
        if (w->isEnabled())
            on << w->objectName();
    return on;
}

// Yes/No questions that change a receiver or a file default to No.
bool noByDefault(const MainFormHarness& h, const QString& text)
{
    // An exact match: Yes and No, the question icon, and the second button, No, as default. A
    // question that was never asked gives false as well, through the value flagsOf() returns then.
    return flagsOf(h, text) == unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2);
}

} // namespace

// The usual path is startWith() for the simulator and window, connect() up to the Ready state,
// then readAll(). Dialogs and messages take their answers from a queue in the harness, which has
// to be filled before the trigger or click, since that call returns only after the dialog it
// opened has closed.
class TestReceiverWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void noProgrammerOpensNoDialog();
    void portThatCannotOpenIsReportedAfterCancel();
    void connectPinReadWriteDisconnect();
    void connectionTextsPictureAndTheReceiversChannels();
    void wrongOrCancelledPinDisconnects();
    void languageSwitchKeepsTheReceiverCommandsOff();
    void cancellingAReadAsksAndKeepsTheSheet();
    void singleRemoteReadAndAPairOfWrites();
    void locksNeverOnTogetherAndFirmwareLimit();
    void pinSettingsChangeTheReceiver();
    void receiverWithoutPinAfterOneWithPin();
    void failingBackupDoesNotFailTheRead();

private:
    // Starts the window with the simulator listed alone; no load after connect.
    TMainForm* startWith(MainFormHarness& h, SimProcess& sim, const QStringList& simOptions);
    // Connects through the button; the PIN prompt is answered with pin when given.
    bool connect(MainFormHarness& h, const QString& pin = {});
    // Loads the receiver's whole memory through the window's load command and tells whether the
    // session ended Ready with a valid image.
    bool readAll(MainFormHarness& h);

    // One folder shared by all tests of the class; QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir m_data;
};

void TestReceiverWindow::init()
{
    // Backups of whole reads go to a private data folder.
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    // On Windows the data folder comes from this variable, elsewhere from the one above. Both are
    // set before each test builds its window, so neither platform writes into the user's own
    // folder.
    qputenv("LOCALAPPDATA", m_data.path().toLocal8Bit());
}

TMainForm* TestReceiverWindow::startWith(MainFormHarness& h, SimProcess& sim, const QStringList& simOptions)
{
    // The test's own options come after the fixed --random 7. A simulator that does not start
    // gives a null window, which callers check before going on.
    if (!sim.start(QStringList{QStringLiteral("--random"), QStringLiteral("7")} + simOptions))
        return nullptr;
    TMainForm* m = h.start();
    h.setConnectOptions(false);
    // With the simulator's link as the only port listed, the connect command has nothing else to
    // choose.
    h.setPorts({sim.linkPath()});
    return m;
}

bool TestReceiverWindow::connect(MainFormHarness& h, const QString& pin)
{
    // Answers are queued in the order the dialogs appear: the connecting window, the PIN prompt if
    // a PIN was given, then the load's progress if that option is on.
    h.dialogs.answerExec(waitUntilClosed);
    if (!pin.isEmpty())
        h.dialogs.answerExec([pin](QDialog* shown) { typePin(shown, pin); });
    // The load after connecting, when on, shows its progress unless it is
    // over first.
    if (h.context->options().values().loadEepromAfterConnect)
        h.dialogs.answerExecIfShown(QStringLiteral("LoadingProgressForm"), waitUntilClosed);
    h.main->connectCommand()->trigger();
    // A session already closed here will not become Ready, so give up now instead of waiting out
    // the whole limit.
    if (!h.context->session().isOpen())
        return false;
    // An open session is not enough: access is settled later, while the event loop runs. The
    // result is false if Ready does not come in time.
    return QTest::qWaitFor([&] { return h.context->session().state() == ReceiverSession::State::Ready; },
                           Ceiling);
}

bool TestReceiverWindow::readAll(MainFormHarness& h)
{
    // The progress window is left to close by itself, so the trigger returns once the read is over
    // and the state can be checked without a wait.
    h.dialogs.answerExec(waitUntilClosed);
    h.main->ui()->dataOperations->loadChip->trigger();
    return h.context->session().state() == ReceiverSession::State::Ready &&
           h.context->session().knownImageValid();
}

void TestReceiverWindow::noProgrammerOpensNoDialog()
{
    MainFormHarness h;
    // No setPorts() call follows here, so the connect command finds no receiver and has to say so
    // in a message alone, without first opening the connecting window.
    TMainForm* m = h.start();
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Nie wykryto odbiornika radiowego ORV"));
    m->connectCommand()->trigger();
    QVERIFY(h.dialogs.executed().isEmpty());
    QCOMPARE(h.dialogs.messages().first().caption, QStringLiteral("Corvald USB"));
    QCOMPARE(h.dialogs.messages().first().flags, unsigned(Mb::Ok | Mb::IconError));
}

void TestReceiverWindow::portThatCannotOpenIsReportedAfterCancel()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    // Nothing creates this path in the test's home folder, so each attempt to open it fails.
    h.setPorts({h.home.filePath(QStringLiteral("no-such-port"))});
    h.dialogs.answerExec([](QDialog* shown) {
        // A few attempts, then the user gives up.
        QTest::qWait(300);
        // Cancel closes the connecting window; only then does the message queued below appear.
        shown->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    });
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Nie udało się połączyć z wybranym portem COM."));
    m->connectCommand()->trigger();
    QVERIFY(!h.context->session().isOpen());
    QCOMPARE(h.find<QPushButton>("ButtonConnect")->text(), QStringLiteral("Połącz"));
    // Waited for, unlike the checks above, as the text may be set only once the event loop runs
    // again.
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Connection), QStringLiteral("Brak połączenia z ORV"),
                              Ceiling);
}

void TestReceiverWindow::connectPinReadWriteDisconnect()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(
        h, sim, {QStringLiteral("--pin"), QStringLiteral("24680"), QStringLiteral("--pin-required")});
    QVERIFY(m);
    // Attached before connecting so that no step is missed; argument 1 of the signal is the step's
    // text.
    QSignalSpy steps(&h.document(), &SheetDocument::stepRecorded);
    QVERIFY(connect(h, QStringLiteral("24680")));
    QCOMPARE(m->ConnectedPort(), sim.linkPath());
    QCOMPARE(h.find<QPushButton>("ButtonConnect")->text(), QStringLiteral("Rozłącz"));
    QTRY_VERIFY_WITH_TIMEOUT(panel(m, MainStatusBar::Connection)
                                 .startsWith(QStringLiteral("Połączony z ORV (wersja odbiornika 2.7")),
                             Ceiling);
    QVERIFY(m->ui()->dataOperations->loadChip->isEnabled());

    // The whole read fills the sheet with the receiver's memory.
    QVERIFY(readAll(h));
    ReceiverImage held;
    // The dump comes from the simulator itself, so the comparison does not rest on what the
    // session believes it has read.
    QVERIFY(sim.dump(&held));
    QCOMPARE(h.context->session().image().bytes(), held.bytes());
    const DeviceRemote first = held.GetRemote(0);
    QCOMPARE(h.document().remote(0).SerialWord, first.SerialWord);
    // A read alters the sheet but leaves it equal to the receiver, so only the disk side counts as
    // unsaved.
    QVERIFY(!h.document().savedToDisk());
    QVERIFY(h.document().savedToReceiver());
    QCOMPARE(steps.last().at(1).toString(), QStringLiteral("Odczytanie całej pamięci odbiornika"));

    // ...and is kept as a backup, named without the PIN.
    const QString backup = m->transfers()->lastBackup();
    QVERIFY2(QFileInfo::exists(backup), qPrintable(backup));
    // The check covers the full path, so the PIN may not turn up in a folder name either.
    QVERIFY(!backup.contains(QStringLiteral("24680")));

    // Written back with a change: the receiver holds what was sent, byte for byte.
    RemoteRecord changed = h.document().remote(3);
    // A serial number the receiver's slot 3 does not hold, so the dumps below show whether a write
    // took place.
    changed.SerialWord = 0x0123456;
    changed.ButtonChannels = {1, 2, 4, 8};
    h.document().setRemote(3, changed);
    // Both Tak and Nie write: Anuluj, the default, writes nothing.
    h.dialogs.answerMessage(MbResult::Cancel, QStringLiteral("Czy aktualizować również plik z nastawami?"));
    m->ui()->dataOperations->saveChip->trigger();
    // Anuluj is the third button, hence DefButton3: pressing Enter by mistake must not write to
    // the receiver.
    QCOMPARE(flagsOf(h, QStringLiteral("Czy aktualizować również plik z nastawami?")),
             unsigned(Mb::YesNoCancel | Mb::IconQuestion | Mb::DefButton3));
    // A fresh dump, as held still has the memory from before the command.
    QVERIFY(sim.dump(&held));
    QVERIFY(held.GetRemote(3).SerialWord != 0x0123456u);
    QVERIFY(!h.context->session().transferRunning());
    // Nie answers only the question about the file; the transfer to the receiver goes ahead.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy aktualizować również plik z nastawami?"));
    h.dialogs.answerExec([](QDialog* shown) {
        // The progress window keeps a width that shows its caption whole.
        QVERIFY(shown->width() >= TitleBarWidth(shown));
        waitUntilClosed(shown);
    });
    m->ui()->dataOperations->saveChip->trigger();
    QVERIFY(h.context->session().knownImageValid());
    QVERIFY(h.document().savedToReceiver());
    QVERIFY(sim.dump(&held));
    // The whole memory is compared, not just the changed slot, so damage elsewhere would show too.
    QCOMPARE(held.bytes(), h.context->session().image().bytes());
    QCOMPARE(held.GetRemote(3).SerialWord, 0x0123456u);

    // Disconnecting asks, then the unsaved sheet's question, then empties it.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno rozłączyć odbiornik?"))
        .answerMessage(MbResult::No, QStringLiteral("Nie zapisano zmian na dysk."));
    // The same command connects and disconnects, depending on whether the session is open. The
    // second question comes because the sheet was never saved to disk.
    m->connectCommand()->trigger();
    QVERIFY(!h.context->session().isOpen());
    QCOMPARE(panel(m, MainStatusBar::Connection), QStringLiteral("Rozłączono"));
    QCOMPARE(h.find<QPushButton>("ButtonConnect")->text(), QStringLiteral("Połącz"));
    QVERIFY(h.document().remote(0).isEmpty());
    // An emptied sheet counts as saved on both sides, so no question about it is due afterwards.
    QVERIFY(h.document().savedToDisk() && h.document().savedToReceiver());
    QVERIFY(!m->ui()->dataOperations->loadChip->isEnabled());
    QVERIFY(h.find<QComboBox>("ComboBoxPorts")->isEnabled());
}

void TestReceiverWindow::connectionTextsPictureAndTheReceiversChannels()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(h, sim, {});
    QVERIFY(m);
    auto* button = h.find<QPushButton>("ButtonConnect");
    // QIcon has no comparison of its own, so both icons are drawn at 20 pixels and the images
    // compared.
    const auto shows = [button](const char* picture) {
        return button->icon().pixmap(20).toImage() == AppIcon::picture(picture).pixmap(20).toImage();
    };
    QVERIFY(shows("connect"));
    // The channels' descriptions are the sheet's; their settings come from the receiver.
    ChannelRecord first = h.document().channel(0);
    first.Description.assign(u"Brama wjazdowa");
    // A value to be overwritten: after connecting, the loop below expects the receiver's time for
    // channel 0, while the description must survive.
    first.Time = 777;
    h.document().setChannel(0, first);
    // The panel holds only its latest text, and polling it could miss the short-lived ones, so
    // each text is logged as it is set.
    QStringList activity;
    // Written with its class name because this test's own connect() hides the inherited one.
    QObject::connect(m->status(), &MainStatusBar::panelTextSet, m,
                     [&activity](int panel, const QString& text) {
                         if (panel == MainStatusBar::Activity)
                             activity << text;
                     });

    QVERIFY(connect(h));
    QVERIFY(shows("disconnect"));
    const qsizetype version = activity.indexOf(QStringLiteral("Pobieranie wersji urządzenia"));
    QVERIFY2(version >= 0, qPrintable(activity.join(u'|')));
    // The search starts at the version text, so a hit means the configuration was asked for
    // afterwards. A miss gives -1, which is below any valid position and fails as well.
    QVERIFY2(activity.indexOf(QStringLiteral("Pobieranie konfiguracji urządzenia"), version) > version,
             qPrintable(activity.join(u'|')));
    // The read that followed is over, and the panel says so.
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Activity),
                              QStringLiteral("Odczytano ustawienia kanałów"), Ceiling);
    ReceiverImage held;
    QVERIFY(sim.dump(&held));
    for (int c = 0; c < 4; ++c) {
        const ChannelRecord& channel = h.document().channel(c);
        QCOMPARE(channel.Time, held.ChannelTime(c));
        QCOMPARE(channel.Transient != 0, held.ChannelTransient(c));
        QCOMPARE(channel.DoublePress != 0, held.ChannelDoublePress(c));
    }
    QCOMPARE(h.document().channel(0).Description.toString(), QStringLiteral("Brama wjazdowa"));

    // The reset asks first, No the default.
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy na pewno wykonać reset urządzenia?"));
    QTest::mouseClick(h.find<QPushButton>("ButtonReset"), Qt::LeftButton);
    QVERIFY(noByDefault(h, QStringLiteral("Czy na pewno wykonać reset urządzenia?")));

    // The programmer pulled out: the connection panel says the link is being restored.
    sim.command("unplug 600");
    // The simulator has just been told to unplug; the session should try to get the link back, not
    // end.
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Connection),
                              QStringLiteral("Ponowne podłączanie do ORV"), Ceiling);
    // The button keeps the disconnect picture, since the user can still end a session that is
    // being restored.
    QVERIFY(shows("disconnect"));
}

void TestReceiverWindow::wrongOrCancelledPinDisconnects()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(
        h, sim, {QStringLiteral("--pin"), QStringLiteral("24680"), QStringLiteral("--pin-required")});
    QVERIFY(m);
    // Four digits are refused by the prompt itself; then Cancel.
    h.dialogs.answerExec(waitUntilClosed);
    // Clicking OK with four digits raises the message queued further down, so that answer is used
    // up inside this one. The prompt must stay open afterwards for another try, and only Cancel
    // ends it.
    h.dialogs.answerExec([](QDialog* shown) {
        auto* form = qobject_cast<TFormPin*>(shown);
        QTest::keyClicks(form->EditPin, QStringLiteral("1234"));
        form->ButtonOk->click();
        QVERIFY(shown->isVisible());
        form->ButtonCancel->click();
    });
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("PIN musi zawierać 5 cyfr."));
    m->connectCommand()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!h.context->session().isOpen(), Ceiling);
    // No answers left means that each scripted dialog and message really appeared.
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, Ceiling);
    // Called off by the user: no word of a wrong PIN.
    QTest::qWait(100);
    // The one message is the prompt's own about five digits; the short wait above gives a late one
    // about a wrong PIN time to show up.
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(panel(m, MainStatusBar::Connection), QStringLiteral("Rozłączono"));
    QCOMPARE(enabledReceiverCommands(m), QStringList());

    // A wrong PIN: the same end, said.
    h.dialogs.answerExec(waitUntilClosed);
    // Five digits pass the prompt's own check, so this PIN reaches the receiver and is refused
    // there.
    h.dialogs.answerExec([](QDialog* shown) { typePin(shown, QStringLiteral("11111")); });
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wprowadzony PIN jest nieprawidłowy"));
    m->connectCommand()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, Ceiling);
    QVERIFY(!h.context->session().isOpen());
    QCOMPARE(panel(m, MainStatusBar::Connection), QStringLiteral("Rozłączono"));
    QTest::qWait(100);
    QCOMPARE(enabledReceiverCommands(m), QStringList());

    // Nothing is unsaved in the empty sheet: closing asks nothing.
    QVERIFY(h.document().savedToReceiver());
    // close() returns true only if the window accepted it. No answer is queued, as no question is
    // expected.
    QVERIFY(m->close());
}

void TestReceiverWindow::languageSwitchKeepsTheReceiverCommandsOff()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(h, sim, {});
    QVERIFY(m);
    QCOMPARE(enabledReceiverCommands(m), QStringList());
    QVERIFY(connect(h));
    // Shows that the helper does notice commands that are on; without this, the empty lists in
    // this test would prove little.
    QVERIFY(!enabledReceiverCommands(m).isEmpty());
    // One question only: no whole read took place, so there is no unsaved sheet to ask about.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno rozłączyć odbiornik?"));
    m->connectCommand()->trigger();
    QVERIFY(!h.context->session().isOpen());
    QCOMPARE(enabledReceiverCommands(m), QStringList());
    // Loading a language changes texts across the window and must not switch commands back on
    // while it does so. The check is made in both directions, to English and back to Polish.
    QVERIFY(m->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    QCOMPARE(enabledReceiverCommands(m), QStringList());
    QVERIFY(m->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/Polski.lng")));
    QCOMPARE(enabledReceiverCommands(m), QStringList());
    QVERIFY(m->close());
}

void TestReceiverWindow::cancellingAReadAsksAndKeepsTheSheet()
{
    MainFormHarness h;
    SimProcess sim;
    // The read has to be still under way when the answer below clicks Cancel twice; this is the
    // only test that passes --wire-timing.
    TMainForm* m = startWith(h, sim, {QStringLiteral("--wire-timing")});
    QVERIFY(m);
    QVERIFY(connect(h));
    // Attached after connecting, so only steps recorded by the read would be counted.
    QSignalSpy steps(&h.document(), &SheetDocument::stepRecorded);
    // Captures by reference because it queues further answers while the progress window is open.
    h.dialogs.answerExec([&](QDialog* shown) {
        auto* progress = qobject_cast<TLoadingProgressForm*>(shown);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Ładowanie nastaw z EEPROM"));
        QCOMPARE(progress->ProgressBar->value(), 0);
        // No other port can be chosen while the transfer runs.
        QVERIFY(!h.find<QComboBox>("ComboBoxPorts")->isEnabled());
        // The first click is answered No: window and transfer must both carry on as if nothing had
        // been pressed. The second, answered Yes, ends them.
        h.dialogs.answerMessage(MbResult::No, QStringLiteral("Na pewno chcesz przerwać bieżącą operację"));
        progress->CancelButton->click();
        QVERIFY(progress->isVisible());
        QVERIFY(h.context->session().transferRunning());
        h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Na pewno chcesz przerwać bieżącą operację"));
        progress->CancelButton->click();
    });
    m->ui()->dataOperations->loadChip->trigger();
    QVERIFY(!h.context->session().transferRunning());
    // Cancelling ends the transfer, not the connection, so the receiver stays usable.
    QVERIFY(h.context->session().state() == ReceiverSession::State::Ready);
    // What had arrived by then is dropped: the sheet stays empty and no step is recorded for it.
    QVERIFY(h.document().remote(0).isEmpty());
    QCOMPARE(steps.count(), 0);
    QCOMPARE(h.dialogs.messages().first().caption, QStringLiteral("Corvald"));
}

void TestReceiverWindow::singleRemoteReadAndAPairOfWrites()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(h, sim, {});
    QVERIFY(m);
    QVERIFY(connect(h));
    ReceiverImage held;
    QVERIFY(sim.dump(&held));

    // One remote read into row 5 (a copy-locked one keeps its lock).
    QTableView* grid = m->ui()->sheetPage->StringGridRemote;
    // Rows count from 0 and the texts from 1, so row 5 is reported as remote 6 of 704.
    grid->setCurrentIndex(grid->model()->index(5, 0));
    m->ui()->sheetPage->MenuRemoteLoadEprom->trigger();
    // Checked without a wait: the request text is set within the trigger, while the answer comes
    // later through the event loop.
    QCOMPARE(panel(m, MainStatusBar::Activity), QStringLiteral("Wysyłam żądanie odczytu pilota 6 z 704"));
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Activity), QStringLiteral("Odczytano rekord pilota"),
                              Ceiling);
    const DeviceRemote expected = held.GetRemote(5);
    QCOMPARE(h.document().remote(5).SerialWord, expected.SerialWord);
    // The sheet keeps the lock as a number and the receiver's record as a yes or no, hence the
    // conversion to 1 or 0.
    QCOMPARE(h.document().remote(5).CopyLock, expected.CopyLock ? 1 : 0);
    QVERIFY(h.context->session().state() == ReceiverSession::State::Ready);

    // Two slots written in a row (a swap): each reported with its own
    // number, the end only after the second answer.
    RemoteRecord a = h.document().remote(5);
    RemoteRecord b;
    b.SerialWord = 777;
    b.CopyLock = 0;
    // Slot 9 takes the remote just read into slot 5, and slot 5 gets the new one with serial 777.
    // Both changes are in the sheet before the write is asked for.
    h.document().setRemote(9, a);
    h.document().setRemote(5, b);
    ReceiverNeed both;
    both.slots = {5, 9};
    // Asks for both slots in one call; the first is reported at once, as remote 6.
    QVERIFY(h.context->autosave().writeNow(both));
    QCOMPARE(panel(m, MainStatusBar::Activity), QStringLiteral("Wysyłam żądanie zapisu pilota 6 z 704"));
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Activity),
                              QStringLiteral("Zapisano pilot w pamięci urządzenia"), Ceiling);
    // The end text has been seen, so both slots should be in the receiver's memory by now.
    QVERIFY(sim.dump(&held));
    QCOMPARE(held.GetRemote(5).SerialWord, 777u);
    QCOMPARE(held.GetRemote(9).SerialWord, a.SerialWord);
}

void TestReceiverWindow::locksNeverOnTogetherAndFirmwareLimit()
{
    for (const char* firmware : {"2.6", "2.7"}) {
        // Each firmware gets its own window and simulator, so nothing carries over from the first
        // pass to the second.
        MainFormHarness h;
        SimProcess sim;
        TMainForm* m = startWith(h, sim, {QStringLiteral("--firmware"), QLatin1String(firmware)});
        QVERIFY(m);
        QVERIFY(connect(h));
        auto* global = h.find<ToggleButton>("CheckBoxGlobalnaBlokadaKopiowania");
        auto* admin = h.find<ToggleButton>("CheckBoxAdministracyjnaBlokadaKopiowania");
        const bool modern = QLatin1String(firmware) == QLatin1String("2.7");
        // The administrative lock is available with 2.7 and not with 2.6. Where it is off, the
        // tooltip must name the firmware it needs.
        QTRY_COMPARE_WITH_TIMEOUT(admin->isEnabled(), modern, Ceiling);
        QCOMPARE(admin->toolTip().contains(QStringLiteral("firmware 2.7")), !modern);
        if (!modern) {
            // A completed load enables the rest, never this one.
            QVERIFY(readAll(h));
            QVERIFY(!admin->isEnabled());
            continue;
        }
        // The receiver's memory was filled at random and may have a lock on. Both buttons and the
        // sheet are reset so that the clicks below start from a known state.
        Toggle::setDown(global, false);
        Toggle::setDown(admin, false);
        h.document().setSecurity(SecuritySettings());
        // No puts the clicked button back.
        h.dialogs.answerMessage(MbResult::No, QStringLiteral("Czy włączyć globalną blokadę"));
        QTest::mouseClick(global, Qt::LeftButton);
        // The click itself presses the button before the question is asked, so a No has to undo it
        // and leave the sheet as it was.
        QVERIFY(!global->Down());
        QVERIFY(!h.document().security().globalCopyLock);
        QVERIFY(noByDefault(h, QStringLiteral("Czy włączyć globalną blokadę")));
        // Global on, then admin on: the admin wins and global goes off.
        h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy włączyć globalną blokadę"))
            .answerMessage(MbResult::Yes, QStringLiteral("Czy włączyć administracyjną blokadę"));
        QTest::mouseClick(global, Qt::LeftButton);
        // Button and sheet are checked together throughout, since either could change without the
        // other.
        QVERIFY(global->Down() && h.document().security().globalCopyLock);
        QTest::mouseClick(admin, Qt::LeftButton);
        QVERIFY(noByDefault(h, QStringLiteral("Czy włączyć administracyjną blokadę")));
        QVERIFY(admin->Down() && h.document().security().adminCopyLock);
        // Switching the second lock on asks only its own question; the first goes off without one.
        QVERIFY(!global->Down() && !h.document().security().globalCopyLock);
        // And back: global on switches the admin lock off.
        h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy włączyć globalną blokadę"));
        QTest::mouseClick(global, Qt::LeftButton);
        QVERIFY(!admin->Down() && !h.document().security().adminCopyLock &&
                h.document().security().globalCopyLock);
    }
}

void TestReceiverWindow::pinSettingsChangeTheReceiver()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(h, sim, {});
    QVERIFY(m);
    OptionValues values = h.context->options().values();
    // With autosave on, the new PIN goes to the receiver with no save command from the test. It is
    // set before connecting.
    values.autoSave = true;
    h.context->options().setValues(values);
    QVERIFY(connect(h));
    h.dialogs.answerExec([](QDialog* shown) {
        auto* form = qobject_cast<TFormPinEdit*>(shown);
        form->CheckBoxPinRequierd->setChecked(true);
        QTest::keyClicks(form->EditPin, QStringLiteral("13579"));
        // The new PIN is typed in two fields, which are given the same digits here.
        QTest::keyClicks(form->EditPin2, QStringLiteral("13579"));
        form->ButtonOk->click();
    });
    QTest::mouseClick(h.find<ToggleButton>("ButtonPin"), Qt::LeftButton);
    QVERIFY(h.find<ToggleButton>("ButtonPin")->Down());
    // Autosave writes the settings block; access stays granted.
    QTRY_COMPARE_WITH_TIMEOUT(panel(m, MainStatusBar::Activity),
                              QStringLiteral("Zapisano konfiguracje urządzenia"), Ceiling);
    ReceiverImage held;
    QVERIFY(sim.dump(&held));
    // Taken from the simulator's memory, so it proves that the requirement was written and not
    // merely set in the window.
    QVERIFY(held.PinRequired());
    // The session must switch to the new PIN as well, as the check of access below comes after the
    // receiver has started to require it.
    QCOMPARE(h.context->session().pinText(), QStringLiteral("13579"));
    QVERIFY(h.settle());
    // One dispatcher tick by hand after things have settled; it must neither close the session nor
    // take access away.
    m->dispatcher()->TimerQelTimer();
    QVERIFY(h.context->session().isOpen());
    QVERIFY(h.context->session().accessGranted());
}

void TestReceiverWindow::receiverWithoutPinAfterOneWithPin()
{
    MainFormHarness h;
    SimProcess withPin;
    // The first session leaves a PIN behind, which must not matter to the receiver that comes
    // next.
    TMainForm* m = startWith(
        h, withPin, {QStringLiteral("--pin"), QStringLiteral("24680"), QStringLiteral("--pin-required")});
    QVERIFY(m);
    QVERIFY(connect(h, QStringLiteral("24680")));
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno rozłączyć odbiornik?"));
    m->connectCommand()->trigger();
    QVERIFY(!h.context->session().isOpen());

    // No PIN prompt is scripted (one would fail the test); with the load
    // after connecting on, the whole read starts as soon as access is through.
    SimProcess without;
    QVERIFY(without.start({QStringLiteral("--random"), QStringLiteral("3")}));
    // Replaces the list, so the next connect can reach only the second simulator, although the
    // first has not been stopped.
    h.setPorts({without.linkPath()});
    OptionValues values = h.context->options().values();
    // connect() reads this option and then also queues an answer for the load's progress window.
    values.loadEepromAfterConnect = true;
    values.searchAfterLoad = false;
    h.context->options().setValues(values);
    QVERIFY(connect(h));
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, Ceiling);
    // connect() may return at a Ready state from before the load, so a valid image is required
    // together with it.
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().knownImageValid() &&
                                 h.context->session().state() == ReceiverSession::State::Ready,
                             Ceiling);
}

void TestReceiverWindow::failingBackupDoesNotFailTheRead()
{
    MainFormHarness h;
    SimProcess sim;
    TMainForm* m = startWith(h, sim, {});
    QVERIFY(m);
    // A file where the folder should be.
    QFile blocker(h.home.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be created beneath a plain file, so saving the backup has to fail. It is set
    // before the read, which is when the backup is made.
    m->transfers()->setBackupFolder(blocker.fileName() + QStringLiteral("/backups"));
    QVERIFY(connect(h));
    // The read must still report success, with a Ready session and a valid image.
    QVERIFY(readAll(h));
    // Either of the first two remotes will do, as randomly filled memory may leave one slot empty.
    QVERIFY(!h.document().remote(0).isEmpty() || !h.document().remote(1).isEmpty());
    // The failure is told in the status bar alone: no message answer is queued, and only the start
    // of the text is compared.
    QVERIFY(
        panel(m, MainStatusBar::Activity).startsWith(QStringLiteral("Nie udało się zapisać kopii odczytu")));
}

QTEST_MAIN(TestReceiverWindow)
#include "test_receiver_window.moc"
