// The main window's close sequence with a receiver (the simulator on a pty),
// the tray, the application-wide handlers and the window's own commands.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "gui/app/CloseSequence.h"
#include "gui/app/MainTray.h"
#include "gui/dialogs/WidgetDialogs.h"
#include "gui/options/OptionsForm.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/widgets/ToggleButton.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"

class TestMainFormClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signOffFirstThenCloseOnTheNextCall();
    void silentReceiverAsksWhetherToClose();
    void closingWithTheFloatingRemoteHidesToTheTray();
    void closingAtOnceStopsTheConnectAtStart();
    void minimizingHidesTheProgressWindow();
    void optionsAboutAndTheAutosaveToggle();
    void modalWindowsOpenCentredAboveTheFloatingRemote();
    void titleShowsTheFileNameOnly();
    void aRenameStillBeingTypedIsNotLostOnClose();
};

void TestMainFormClose::signOffFirstThenCloseOnTheNextCall()
{
    QTemporaryDir folder;
    const QString port = folder.filePath("orv");
    SimProcess sim;
    QVERIFY(sim.start(port, {QStringLiteral("--random"), QStringLiteral("1")}));

    MainFormHarness h;
    TMainForm* m = h.start();
    QVERIFY(h.context->session().open(port));
    m->setConnectedPort(port);
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().version().known() && h.context->session().isLineReady(),
                             15000);

    // Everything saved: the receiver is signed off and the window waits.
    QVERIFY(!m->close());
    QVERIFY(m->closeSequence()->closePending());
    QVERIFY(h.context->session().writesDisabled());
    QVERIFY(m->isVisible());
    QVERIFY(!QFileInfo::exists(h.configPath()));

    // The connection's next dispatch calls close() again: now it closes, and
    // with no connection control present the port is closed here.
    QVERIFY(m->close());
    QVERIFY(!h.context->session().isOpen());
    QVERIFY(QFileInfo::exists(h.configPath()));
}

void TestMainFormClose::silentReceiverAsksWhetherToClose()
{
    QTemporaryDir folder;
    const QString port = folder.filePath("orv");
    SimProcess sim;
    QVERIFY(sim.start(port, {QStringLiteral("--random"), QStringLiteral("1")}));

    MainFormHarness h;
    TMainForm* m = h.start();
    QVERIFY(h.context->session().open(port));
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().isLineReady(), 15000);
    sim.command("unplug 600");
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().isReconnecting() || !h.context->session().isLineReady(),
                             30000);

    // No: the usual questions follow (here the disk question, cancelled).
    h.document().setSavedToDisk(false);
    h.dialogs.answerMessage(MbResult::No, QStringLiteral("Brak komunikacji z urządzeniem."))
        .answerMessage(MbResult::Cancel, QStringLiteral("Nie zapisano zmian na dysk."));
    QVERIFY(!m->close());
    QVERIFY(m->isVisible());

    // Yes: the window closes at once, unsaved changes or not.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("Czy zamknąć program?"));
    QVERIFY(m->close());
    QCOMPARE(h.dialogs.messages().size(), 3);
    const auto& first = h.dialogs.messages().first();
    QCOMPARE(first.caption, QStringLiteral("Corvald USB"));
    QCOMPARE(first.flags, unsigned(Mb::YesNo | Mb::IconQuestion | Mb::DefButton2));
}

void TestMainFormClose::closingWithTheFloatingRemoteHidesToTheTray()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QWidget remote;
    remote.show();
    m->setRemoteWindow(&remote);

    // A desktop without a tray (as offscreen is): the window closes as
    // usual, the remote with it.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(m->close());
    QVERIFY(!remote.isVisible());
    QVERIFY(!m->tray()->isShown());
    QVERIFY(QFileInfo::exists(h.configPath()));
    QFile::remove(h.configPath());

    // With a tray it hides there.
    m->show();
    remote.show();
    m->tray()->setAvailability([] { return true; });
    QVERIFY(!m->close());
    QVERIFY(!m->isVisible());
    QVERIFY(remote.isVisible());
    QVERIFY(m->tray()->isShown());
    QVERIFY(!QFileInfo::exists(h.configPath()));

    // The tray's double click brings the window back; the icon stays.
    m->tray()->TrayIconDblClick();
    QVERIFY(m->isVisible());
    QVERIFY(m->tray()->isShown());

    // "Koniec" closes the remote first, then the window.
    h.find<QAction>("MainMenuQuit")->trigger();
    QVERIFY(!remote.isVisible());
    QVERIFY(!m->isVisible());
    QVERIFY(!h.find<ToggleButton>("ButtonRemoteShow")->Down());
    QVERIFY(QFileInfo::exists(h.configPath()));
}

void TestMainFormClose::closingAtOnceStopsTheConnectAtStart()
{
    // No programmer: the connect at start would say that none was found.
    MainFormHarness h;
    TMainForm* m = h.create({}, true);
    QVERIFY(h.context->options().autoConnect());
    m->show();
    QVERIFY(m->close());
    QTest::qWait(50);
    QVERIFY(h.dialogs.messages().isEmpty());
    QVERIFY(QFileInfo::exists(h.configPath()));
}

void TestMainFormClose::minimizingHidesTheProgressWindow()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QWidget progress;
    progress.show();
    m->setProgressWindow(&progress);
    m->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!progress.isVisible());
    m->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(progress.isVisible());

    // Hidden before the minimize: it stays hidden after the restore.
    progress.hide();
    m->setWindowState(Qt::WindowMinimized);
    m->setWindowState(Qt::WindowNoState);
    QTest::qWait(10);
    QVERIFY(!progress.isVisible());
}

void TestMainFormClose::optionsAboutAndTheAutosaveToggle()
{
    MainFormHarness h;
    h.start();
    auto* autosave = h.find<ToggleButton>("ToolBtnAutosave");
    QVERIFY(autosave->Down());

    // The toggle sets the option and the store (in memory only).
    autosave->click();
    QVERIFY(!autosave->Down());
    QVERIFY(!h.context->options().autoSave());
    QCOMPARE(h.context->settings().readString("Automatyzacja", "ZapiszZmianyNatychmiast"),
             QStringLiteral("Nie"));
    QVERIFY(!QFileInfo::exists(h.configPath()));

    // After "Opcje" the toggle shows the dialog's box.
    h.dialogs.answerExec([](QDialog* options) {
        options->findChild<QCheckBox*>("CBAutoSave")->setChecked(true);
        options->findChild<QPushButton*>("ButtonOk")->click();
    });
    h.find<QAction>("MenuOptions")->trigger();
    QCOMPARE(h.dialogs.executed(), QStringList{"OptionsForm"});
    QVERIFY(autosave->Down());

    h.dialogs.answerExec(QDialog::Accepted);
    h.find<QAction>("MainMenuAbout")->trigger();
    QCOMPARE(h.dialogs.executed().last(), QStringLiteral("AboutForm"));
}

void TestMainFormClose::modalWindowsOpenCentredAboveTheFloatingRemote()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    m->move(40, 30);
    auto* remote = h.forms->form<TRemoteForm>();
    QVERIFY(remote && remote->pictureLoaded());
    remote->show();
    const auto remoteOnTop = [remote] {
        return remote->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               remote->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    QVERIFY(remoteOnTop());

    // Each runs modally the real way: centred on the window, the remote below it.
    WidgetDialogs real;
    for (const char* name : {"AboutForm", "FormPin", "FormPinEdit", "EditChannelForm", "OptionsForm"}) {
        auto* dialog = h.find<QDialog>(name);
        QVERIFY2(dialog, name);
        QPoint off(1000, 1000);
        bool remoteBelow = false;
        QTimer::singleShot(0, dialog, [&] {
            off = dialog->frameGeometry().center() - m->frameGeometry().center();
            remoteBelow = remote->isVisible() && !remoteOnTop();
            dialog->reject();
        });
        real.exec(dialog);
        QVERIFY2(qAbs(off.x()) <= 3 && qAbs(off.y()) <= 3,
                 qPrintable(QStringLiteral("%1: %2,%3").arg(name).arg(off.x()).arg(off.y())));
        QVERIFY2(remoteBelow, name);
        QVERIFY2(remote->isVisible() && remoteOnTop(), name);
    }
}

void TestMainFormClose::titleShowsTheFileNameOnly()
{
    MainFormHarness h;
    TMainForm* m = h.create();
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("Corvald USB")},
        {QStringLiteral("/home/ala/nastawy/brama.qel"), QStringLiteral("Corvald USB [brama.qel]")},
        {QStringLiteral("C:\\Nastawy\\Osiedle\\furtka.qel"), QStringLiteral("Corvald USB [furtka.qel]")},
        {QStringLiteral("D:plik.qel"), QStringLiteral("Corvald USB [plik.qel]")},
    };
    for (const auto& [name, title] : cases) {
        m->UpdateTitle(name);
        QCOMPARE(m->windowTitle(), title);
    }
}

void TestMainFormClose::aRenameStillBeingTypedIsNotLostOnClose()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    SheetDocument& document = h.document();
    document.setChangeState(true, true);
    auto* identifier = h.find<QLineEdit>("IdMemorySheetEdit");
    QApplication::setActiveWindow(m);
    identifier->setFocus();
    QTRY_VERIFY(identifier->hasFocus());
    QTest::keyClicks(identifier, QStringLiteral("Brama Polnocna"));

    // Closed straight from the edit: the new name is only in the sheet, so
    // the close asks; cancelling keeps the window and the name.
    h.dialogs.answerMessage(MbResult::Cancel, QStringLiteral("Nie zapisano zmian na dysk."));
    QVERIFY(!m->close());
    QVERIFY(!document.savedToDisk());
    QVERIFY(document.savedToReceiver()); // the receiver holds no name
    QCOMPARE(document.identifier(), QStringLiteral("Brama Polnocna"));
    QVERIFY(h.dialogs.failures().isEmpty());
}

QTEST_MAIN(TestMainFormClose)
#include "test_main_form_close.moc"
