// Autosave as a technician meets it with the default options (connect and
// read at start, autosave on): nothing but the user's own edit reaches the
// receiver unasked, an edit goes as the few requests it needs without a
// window, and key presses during those writes are not lost.
#include <QAction>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileWriter.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FileCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/widgets/MainStatusBar.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

constexpr int Ceiling = 60000;
const QString Ask = QStringLiteral("Zapisać to również w podłączonym odbiorniku?");

void waitUntilClosed(QDialog* shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling);
}

// Answers a little late, as a receiver gives them: a whole read is never
// over before the window looks at it, and edits land while writes are out.
ReceiverOptions late()
{
    ReceiverOptions options;
    options.LateProbability = 1;
    options.LateMs = 5;
    return options;
}

RemoteRecord remote(std::uint32_t serial)
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    return r;
}

} // namespace

class TestAutosaveWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoRightAfterTheStartupReadAsksFirst();
    void openingAFileWhileConnectedAsksFirst();
    void threeUndosInARowDuringTheWritesUndoThreeSteps();

private:
    // The window with the default options, connected to model on an
    // in-memory line, its start-up read done.
    TMainForm* startAndRead(MainFormHarness& h, ReceiverModel& model, std::shared_ptr<MemoryLine>& line);
};

TMainForm* TestAutosaveWindow::startAndRead(MainFormHarness& h, ReceiverModel& model,
                                            std::shared_ptr<MemoryLine>& line)
{
    line = std::make_shared<MemoryLine>();
    line->model = &model;
    TMainForm* m = h.start();
    OptionValues values = h.context->options().values();
    values.loadEepromAfterConnect = true;
    values.searchAfterLoad = false;
    values.autoSave = true;
    h.context->options().setValues(values);
    if (!h.connectOnMemoryLine(line, Ceiling))
        return nullptr;
    if (!QTest::qWaitFor(
            [&h] {
                return h.context->session().knownImageValid() && h.document().savedToReceiver() &&
                       h.context->session().state() == ReceiverSession::State::Ready;
            },
            Ceiling))
        return nullptr;
    // Keys reach the window's shortcuts as a user types them.
    QApplication::setActiveWindow(m);
    if (!QTest::qWaitForWindowActive(m))
        return nullptr;
    return m;
}

void TestAutosaveWindow::undoRightAfterTheStartupReadAsksFirst()
{
    ReceiverModel model(late(), ReceiverModel::RandomMemory(5));
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = startAndRead(h, model, line);
    QVERIFY(m);
    QVERIFY(h.document().sheet().countOccupied() > 0);
    const ReceiverImage held = model.memory();

    // Ctrl+Z undoes the read in the sheet; "Nie" (the default) keeps the receiver.
    h.dialogs.answerMessage(MbResult::No, Ask);
    QTest::keyClick(m, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(h.dialogs.messages().last().flags, unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2));
    QCOMPARE(h.document().sheet().countOccupied(), 0);
    QVERIFY(!h.document().savedToReceiver());
    QCOMPARE(h.context->session().queuedRequests(), 0);
    QVERIFY(h.settle());
    QCOMPARE(model.memory(), held);

    // Redone, the read is what the receiver holds: nothing to ask, nothing written.
    m->menus()->MenuRedo->trigger();
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
    QVERIFY(h.document().sheet().countOccupied() > 0);
    QVERIFY(h.document().savedToReceiver());
    QCOMPARE(h.context->session().queuedRequests(), 0);
    QCOMPARE(model.memory(), held);
}

void TestAutosaveWindow::openingAFileWhileConnectedAsksFirst()
{
    ReceiverModel model(late(), ReceiverModel::RandomMemory(9));
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = startAndRead(h, model, line);
    QVERIFY(m);
    const ReceiverImage held = model.memory();
    auto file = std::make_unique<SettingsSheet>();
    file->Remotes[3] = remote(0x0333333);
    file->Remotes[4] = remote(0x0444444);
    const QString path = h.home.filePath(QStringLiteral("obiekt.qel"));
    QVERIFY(QelFileWriter::write(path, *file));

    // "Nie": the sheet is the file's, the receiver keeps its own, marked not saved there.
    h.dialogs.answerMessage(MbResult::No, Ask);
    QVERIFY(m->fileCommands()->LoadFile(path));
    QCOMPARE(h.document().remote(3).SerialWord, 0x0333333u);
    QVERIFY(!h.document().savedToReceiver());
    QVERIFY(h.settle());
    QCOMPARE(model.memory(), held);

    // Loaded again with "Tak": the receiver takes the file; as most of its
    // memory differs, the whole of it goes, with the progress window.
    h.dialogs.answerMessage(MbResult::Yes, Ask);
    h.dialogs.answerExec(waitUntilClosed);
    QVERIFY(m->fileCommands()->LoadFile(path));
    QTRY_VERIFY_WITH_TIMEOUT(h.document().savedToReceiver(), Ceiling);
    QCOMPARE(model.memory().GetRemote(3).SerialWord, 0x0333333u);
    QCOMPARE(model.memory().GetRemote(4).SerialWord, 0x0444444u);
    for (int slot = 5; slot < ReceiverImage::SlotCount; ++slot)
        QVERIFY(model.memory().GetRemote(slot).SerialWord == 0);
    QVERIFY2(h.dialogs.failures().isEmpty(), qPrintable(h.dialogs.failures().join(u'\n')));
}

void TestAutosaveWindow::threeUndosInARowDuringTheWritesUndoThreeSteps()
{
    ReceiverModel model(late(), ReceiverModel::RandomMemory(3));
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = startAndRead(h, model, line);
    QVERIFY(m);
    const ReceiverImage read = model.memory();
    const int steps = h.document().history().top();
    for (int k = 0; k < 3; ++k)
        h.context->autosave().apply(
            h.context->edits().setRemote(600 + k, remote(0x0600000u + std::uint32_t(k)), true));
    QVERIFY(h.settle());
    QCOMPARE(model.memory().GetRemote(602).SerialWord, 0x0600002u);

    const qsizetype windows = h.dialogs.executed().size();
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(m, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(h.document().history().top(), steps);
    QCOMPARE(h.dialogs.executed().size(), windows); // no window took a key press
    QVERIFY(h.settle());
    QTRY_VERIFY_WITH_TIMEOUT(h.document().savedToReceiver(), Ceiling);
    for (int k = 0; k < 3; ++k)
        QCOMPARE(model.memory().GetRemote(600 + k).SerialWord, 0u);
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot)
        QVERIFY(sameInReceiver(model.memory().GetRemote(slot), read.GetRemote(slot)));
}

QTEST_MAIN(TestAutosaveWindow)
#include "test_autosave_window.moc"
