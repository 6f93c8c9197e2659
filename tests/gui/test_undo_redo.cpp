// Undo and redo in the main window: the items' captions, what a restore puts
// back (sheet, title, identifier, locks, PIN), the rename step of the
// identifier edit, and the whole write that follows under autosave.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/HistoryPayload.h"
#include "core/sheet/QelFileWriter.h"
#include "gui/app/FileCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ToggleButton.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

// Milliseconds. The waits poll and end as soon as their condition holds, so a high limit costs
// time only in a run that fails.
constexpr int Ceiling = 60000;

// The serial tells the remotes apart in the checks. Callers pass a nonzero one, because the tests
// read a SerialWord of 0 in the receiver's slot as nothing written there.
RemoteRecord remote(std::uint32_t serial, const char16_t* description = u"Pilot")
{
    RemoteRecord r;
    r.Description.assign(QStringView(description));
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 0, 0};
    r.CopyLock = 0;
    return r;
}

// What the remote editor does when it adds a remote.
void enterRemote(SheetDocument& document, int slot, const RemoteRecord& r)
{
    // The sheet changes first and the step is recorded after it, with the same slot and record as
    // payload. The two calls belong together: setRemote is followed by recordStep in the one place
    // where the tests enter a remote.
    document.setRemote(slot, r);
    document.recordStep(HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(slot, r));
}

// Writes a sheet holding one remote in slot 0 and an identifier, the two marks by which the load
// test tells its files apart. The path comes back even when the write failed; that only prints a
// warning, and the caller's check of LoadFile is where the test stops.
QString writeFile(const QString& folder, const QString& name, std::uint32_t serial, const QString& identifier)
{
    auto sheet = std::make_unique<SettingsSheet>();
    sheet->Remotes[0] = remote(serial, u"Brama");
    sheet->Identifier.assign(identifier);
    const QString path = folder + u'/' + name;
    QString error;
    if (!QelFileWriter::write(path, *sheet, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

// Answer for a dialog that closes by itself. The macro keeps processing events while it polls, so
// the work behind the dialog can go on. When the time runs out it marks the test failed and
// returns from this function only.
void waitUntilClosed(QDialog* shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class keeps no state: every test builds
// its own harness, and with it a window whose history starts fresh, so the order of the tests does
// not matter.
class TestUndoRedo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsAndARemoteUndoneAndRedone();
    void undoAcrossLoadsBringsBackTheEarlierFile();
    void clearingWithoutChannelsKeepsThemThroughUndoAndRedo();
    void renamingInTheIdentifierEditIsAStep();
    void lockChangesUndoneWithAutosaveWriteTheReceiver();
    void pinChangesRestoredKeepAccess();

private:
    // The window connected to a simulated receiver on an in-memory line.
    TMainForm* connectTo(MainFormHarness& h, ReceiverModel& model, std::shared_ptr<MemoryLine>& line,
                         const QString& pin = {});
};

// Gives the window once the session is Ready, or null when that takes longer than Ceiling. QVERIFY
// returns without a value and so cannot be used directly in this function; callers must check the
// pointer themselves before they go on.
TMainForm* TestUndoRedo::connectTo(MainFormHarness& h, ReceiverModel& model,
                                   std::shared_ptr<MemoryLine>& line, const QString& pin)
{
    line = std::make_shared<MemoryLine>();
    // A plain pointer, not ownership: the model has to outlive the line and the session that uses
    // it. Callers therefore declare model, line and harness in this order, and they are destroyed
    // in the reverse one.
    line->model = &model;
    TMainForm* m = h.start();
    h.setConnectOptions(false);
    // The port factory and the port list have to be in place before the connect command is
    // triggered, or the session would not open the in-memory line.
    h.context->session().setPortFactory(MemorySerialPort::factory(line));
    h.setPorts({QStringLiteral("memory")});
    // The answers are prepared before the trigger, since the dialogs run while connecting. With a
    // PIN there are two: one waits for its dialog to close, the other expects a TFormPin, types
    // the PIN and confirms it.
    h.dialogs.answerExec(waitUntilClosed);
    if (!pin.isEmpty())
        h.dialogs.answerExec([pin](QDialog* shown) {
            auto* form = qobject_cast<TFormPin*>(shown);
            QVERIFY(form);
            QTest::keyClicks(form->EditPin, pin);
            form->ButtonOk->click();
        });
    // The trigger may return before the connection is complete. qWaitFor goes on processing events
    // until the state is Ready, so callers start with a usable session.
    m->connectCommand()->trigger();
    if (!QTest::qWaitFor([&] { return h.context->session().state() == ReceiverSession::State::Ready; },
                         Ceiling))
        return nullptr;
    return m;
}

void TestUndoRedo::captionsAndARemoteUndoneAndRedone()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QAction* undo = m->menus()->MenuUndo;
    QAction* redo = m->menus()->MenuRedo;
    auto* undoButton = h.find<QToolButton>("ToolButtonUndo");
    auto* redoButton = h.find<QToolButton>("ToolButtonRedo");
    QCOMPARE(undo->text(), QStringLiteral("Cofnij"));
    QCOMPARE(redo->text(), QStringLiteral("Ponów"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QVERIFY(!undoButton->isEnabled() && !redoButton->isEnabled());

    SheetDocument& document = h.document();
    enterRemote(document, 5, remote(0x1234));
    document.setChangeState(false, true);
    QCOMPARE(undo->text(), QStringLiteral("Cofnij: Wpisanie pilota"));
    QVERIFY(undo->isEnabled() && undoButton->isEnabled());
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    QVERIFY(document.remote(5).isEmpty());
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity), QStringLiteral("Cofnięto:  Wpisanie pilota"));
    QCOMPARE(undo->text(), QStringLiteral("Cofnij"));
    QCOMPARE(redo->text(), QStringLiteral("Ponów: Wpisanie pilota"));
    QVERIFY(!undoButton->isEnabled() && redoButton->isEnabled());
    // Undo is no saving; with no receiver connected the sheet now differs
    // from the one it had.
    QVERIFY(!document.savedToDisk() && !document.savedToReceiver());
    QCOMPARE(h.context->edits().syncState(), SyncState::Differs);
    QCOMPARE(h.context->session().receiverRemote(5).SerialWord, 0u);

    redo->trigger();
    QCOMPARE(document.remote(5).SerialWord, 0x1234u);
    QCOMPARE(h.context->session().receiverRemote(5).SerialWord, 0u); // no receiver: nothing written
    QCOMPARE(m->status()->panelText(MainStatusBar::Activity), QStringLiteral("Ponowiono:  Wpisanie pilota"));
    QVERIFY(!document.savedToDisk() && !document.savedToReceiver());

    // A new step after an undo drops the one that could have been redone.
    undo->trigger();
    enterRemote(document, 9, remote(0x777));
    QVERIFY(!redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Ponów"));
    undo->trigger();
    QVERIFY(document.remote(5).isEmpty() && document.remote(9).isEmpty());
    QVERIFY(!undo->isEnabled());
}

void TestUndoRedo::undoAcrossLoadsBringsBackTheEarlierFile()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    const QString first =
        writeFile(h.home.path(), QStringLiteral("pierwszy.qel"), 100, QStringLiteral("Dom"));
    const QString second =
        writeFile(h.home.path(), QStringLiteral("drugi.qel"), 200, QStringLiteral("Biuro"));
    QVERIFY(m->fileCommands()->LoadFile(first));
    QVERIFY(m->fileCommands()->LoadFile(second));
    SheetDocument& document = h.document();
    enterRemote(document, 7, remote(300));
    auto* identifier = h.find<QLineEdit>("IdMemorySheetEdit");

    m->menus()->MenuUndo->trigger(); // rebuilt from the second load's snapshot alone
    QCOMPARE(document.remote(0).SerialWord, 200u);
    QVERIFY(document.remote(7).isEmpty());
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB [drugi.qel]"));

    m->menus()->MenuUndo->trigger(); // the state before the second load
    QCOMPARE(document.remote(0).SerialWord, 100u);
    QCOMPARE(document.fileName(), first);
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB [pierwszy.qel]"));
    QCOMPARE(identifier->text(), QStringLiteral("Dom"));
    QCOMPARE(h.context->session().receiverRemote(0).SerialWord, 0u); // no receiver: nothing written

    m->menus()->MenuUndo->trigger(); // the empty sheet before both
    QVERIFY(document.remote(0).isEmpty());
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB"));
    QVERIFY(identifier->text().isEmpty());

    m->menus()->MenuRedo->trigger();
    m->menus()->MenuRedo->trigger();
    m->menus()->MenuRedo->trigger();
    QCOMPARE(document.remote(7).SerialWord, 300u);
    QCOMPARE(identifier->text(), QStringLiteral("Biuro"));
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB [drugi.qel]"));
}

void TestUndoRedo::clearingWithoutChannelsKeepsThemThroughUndoAndRedo()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    SheetDocument& document = h.document();
    ChannelRecord channel;
    channel.Time = 0;
    channel.Description.assign(u"Furtka");
    document.setChannel(2, channel);
    document.recordStep(HistoryKind::ChannelEdit, HistoryPayload::channelEdit(2, channel));
    enterRemote(document, 0, remote(11));
    document.clear(true, false);
    document.recordStep(HistoryKind::ClearSheet, HistoryPayload::clearSheet(false));

    m->menus()->MenuUndo->trigger();
    QCOMPARE(document.remote(0).SerialWord, 11u);
    QCOMPARE(document.channel(2), channel);
    m->menus()->MenuRedo->trigger();
    QVERIFY(document.remote(0).isEmpty());
    QCOMPARE(document.channel(2), channel);
    QCOMPARE(m->menus()->MenuUndo->text(), QStringLiteral("Cofnij: Wymazanie arkusza"));
}

void TestUndoRedo::renamingInTheIdentifierEditIsAStep()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
    SheetDocument& document = h.document();
    auto* identifier = h.find<QLineEdit>("IdMemorySheetEdit");
    auto* grid = h.find<QTableView>("StringGridRemote");
    document.setChangeState(true, true);

    identifier->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(identifier->hasFocus());
    QTest::keyClicks(identifier, QStringLiteral("Garaze"));
    grid->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(document.history().count(), 2);
    QCOMPARE(m->menus()->MenuUndo->text(), QStringLiteral("Cofnij: Zmiana nazwy odbiornika"));
    // The name lives in the file, not in the receiver.
    QVERIFY(!document.savedToDisk() && document.savedToReceiver());
    document.setChangeState(true, true);

    // Entering and leaving without a change records nothing.
    identifier->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(identifier->hasFocus());
    grid->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(document.history().count(), 2);

    // A restore while the edit has the focus is no rename: the step that
    // can be redone stays.
    identifier->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(identifier->hasFocus());
    m->menus()->MenuUndo->trigger();
    QVERIFY(identifier->text().isEmpty());
    grid->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(grid->hasFocus());
    QVERIFY(m->menus()->MenuRedo->isEnabled());
    m->menus()->MenuRedo->trigger();
    QCOMPARE(identifier->text(), QStringLiteral("Garaze"));
}

void TestUndoRedo::lockChangesUndoneWithAutosaveWriteTheReceiver()
{
    // Answers a little late, as a receiver does: a whole write over the
    // in-memory line is never over before the window looks at it.
    ReceiverOptions options;
    options.LateProbability = 1;
    options.LateMs = 2;
    ReceiverModel model(options);
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    auto* global = h.find<ToggleButton>("CheckBoxGlobalnaBlokadaKopiowania");
    auto* admin = h.find<ToggleButton>("CheckBoxAdministracyjnaBlokadaKopiowania");
    QTRY_VERIFY_WITH_TIMEOUT(admin->isEnabled(), Ceiling);
    h.document().setSecurity(SecuritySettings());
    enterRemote(h.document(), 3, remote(0x5151));

    // Autosave on from the start: edits made without it would leave the
    // sheet differing from the receiver, and nothing would be written.
    OptionValues values = h.context->options().values();
    values.autoSave = true;
    h.context->options().setValues(values);
    h.dialogs.answerMessage(MbResult::Yes).answerMessage(MbResult::Yes);
    QTest::mouseClick(admin, Qt::LeftButton);
    QTest::mouseClick(global, Qt::LeftButton);
    QVERIFY(h.document().security().globalCopyLock && !h.document().security().adminCopyLock);
    QTRY_COMPARE_WITH_TIMEOUT(h.context->session().queuedRequests(), 0, Ceiling);
    // The undo shows the locks on their toggles and writes what the step
    // changed, the settings block, without a progress window.
    const qsizetype windows = h.dialogs.executed().size();
    m->menus()->MenuUndo->trigger();
    QVERIFY(h.document().security().adminCopyLock && !h.document().security().globalCopyLock);
    QVERIFY(Toggle::isDown(admin) && !Toggle::isDown(global));
    QCOMPARE(h.dialogs.executed().size(), windows);
    QTRY_VERIFY_WITH_TIMEOUT(model.memory().AdminCopyLock() && !model.memory().GlobalCopyLock(), Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(h.context->session().queuedRequests(), 0, Ceiling);
    // The remote entered before was no part of the step: it stays out.
    QCOMPARE(model.memory().GetRemote(3).SerialWord, 0u);

    values.autoSave = false;
    h.context->options().setValues(values);
    m->menus()->MenuRedo->trigger();
    QVERIFY(!h.document().security().adminCopyLock && h.document().security().globalCopyLock);
    QVERIFY(!Toggle::isDown(admin) && Toggle::isDown(global));
    m->menus()->MenuUndo->trigger();
    m->menus()->MenuUndo->trigger(); // before both locks
    QVERIFY(!h.document().security().adminCopyLock && !h.document().security().globalCopyLock);
    // Without autosave the receiver keeps what it was last given.
    QVERIFY(h.context->session().adminCopyLock() && !h.context->session().globalCopyLock());
}

void TestUndoRedo::pinChangesRestoredKeepAccess()
{
    ReceiverOptions options;
    options.Pin = QStringLiteral("24680");
    options.PinRequired = true;
    ReceiverModel model(options);
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line, QStringLiteral("24680"));
    QVERIFY(m);
    QVERIFY(h.context->session().accessGranted());
    auto* pinButton = h.find<ToggleButton>("ButtonPin");
    const auto changePin = [&](const QString& pin, bool required) {
        h.dialogs.answerExec([pin, required](QDialog* shown) {
            auto* form = qobject_cast<TFormPinEdit*>(shown);
            QVERIFY(form);
            form->CheckBoxPinRequierd->setChecked(required);
            if (required) {
                QTest::keyClicks(form->EditPin, pin);
                QTest::keyClicks(form->EditPin2, pin);
            }
            form->ButtonOk->click();
        });
        QTest::mouseClick(pinButton, Qt::LeftButton);
    };
    changePin(QStringLiteral("13579"), true);
    enterRemote(h.document(), 1, remote(42));
    changePin(QString(), false);
    QCOMPARE(h.document().security().pinRequired, false);

    // Back to the first change: the sheet's security takes it; without
    // autosave the receiver keeps its own PIN, so access holds.
    m->menus()->MenuUndo->trigger();
    m->menus()->MenuUndo->trigger();
    QVERIFY(h.document().security().pinRequired);
    QCOMPARE(h.document().security().pin, QStringLiteral("13579"));
    QVERIFY(Toggle::isDown(pinButton));
    QVERIFY(h.context->session().accessGranted());

    m->menus()->MenuRedo->trigger();
    m->menus()->MenuRedo->trigger();
    QVERIFY(!h.document().security().pinRequired);
    QVERIFY(!Toggle::isDown(pinButton));
    QVERIFY(h.context->session().accessGranted());

    // The dispatcher keeps checking the PIN: the connection stays.
    QVERIFY(h.settle());
    m->dispatcher()->TimerQelTimer();
    QVERIFY(h.context->session().isOpen());
    QVERIFY(h.context->session().accessGranted());
    QCOMPARE(h.context->session().state(), ReceiverSession::State::Ready);

    // A disconnect starts the history again: nothing to undo or redo.
    m->menus()->MenuUndo->trigger();
    QVERIFY(m->menus()->MenuRedo->isEnabled());
    h.document().setChangeState(true, true);
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy na pewno rozłączyć odbiornik?"));
    m->connectCommand()->trigger();
    QVERIFY(!h.context->session().isOpen());
    QCOMPARE(m->menus()->MenuUndo->text(), QStringLiteral("Cofnij"));
    QCOMPARE(m->menus()->MenuRedo->text(), QStringLiteral("Ponów"));
    QVERIFY(!m->menus()->MenuUndo->isEnabled() && !m->menus()->MenuRedo->isEnabled());
}

// QTEST_MAIN supplies a main with a QApplication, which the widgets need. The moc output is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUndoRedo)
#include "test_undo_redo.moc"
