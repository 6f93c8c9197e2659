// The main window's start-up, layout and shut-down.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "core/link/ReceiverModel.h"
#include "core/shell/SettingsFile.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/options/OptionsForm.h"
#include "gui/widgets/GridColumns.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ToggleButton.h"
#include "test_main_form_harness.h"

// Checks the main window from its construction to its end: the defaults of a first run, the named
// controls, the order in which forms are made, the placement kept in the settings store, and the
// questions asked on closing. A test that needs stored settings writes them before start(), closes
// the window, and reads the store back from disk with a new SettingsFile. Tests with a receiver
// declare its model before the harness, since locals are destroyed in reverse order and the window
// still talks to it while closing. closeQuestions runs once for each row of closeQuestions_data.
// main() sets up a wide screen before the application object exists.
class TestMainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunShowsTheDefaults();
    void everyDesignedControlIsThereByName();
    void firstCloseWritesTheStoreLevelByLevel();
    void startUpOrderIsOneList();
    void firstRunOpensWideEnoughForEveryColumn();
    void storedPlacementIsAppliedAndStoredBack();
    void zoomedWindowKeepsTheOldGeometry();
    void damagedStoreGivesDefaultsAndIsRewritten();
    void unwritableStoreIsReportedAndTheProgramStillEnds();
    void closeQuestions_data();
    void closeQuestions();
    void receiverQuestionRunsTheReceiverWrite();
};

// No settings are written beforehand, so what is checked here comes from the built-in defaults.
void TestMainForm::firstRunShowsTheDefaults()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB"));
    QCOMPARE(m->status()->panelText(0), QStringLiteral("Wybierz port i połącz się"));
    QCOMPARE(m->status()->panelText(3), QStringLiteral("Zmiany zapisane"));
    // Panel 2 stays empty on a first run, while panels 0 and 3 already carry text.
    QCOMPARE(m->status()->panelText(2), QString());
    QCOMPARE(h.find<QTabWidget>("PageControl")->currentIndex(), 0);
    QVERIFY(!m->isMaximized());
    QCOMPARE(m->LanguageName(), QStringLiteral("Polski"));
    QVERIFY(!m->firstShow());
    // An untouched sheet counts as saved in both places. That is why closing right after the start
    // asks no question.
    QVERIFY(h.document().savedToDisk() && h.document().savedToReceiver());

    // Nothing connected: the receiver's controls are off, the port list on.
    for (const char* name :
         {"ToolBtnLoadChip", "ToolBtnSaveChip", "ButtonRemote1", "ButtonRemote2", "ButtonRemote3",
          "ButtonRemote4", "RemoteSettingsButton", "ButtonRemoteShow", "ButtonPin",
          "CheckBoxGlobalnaBlokadaKopiowania", "CheckBoxAdministracyjnaBlokadaKopiowania", "ButtonReset",
          "ButtonConnect", "ToolButtonCut", "ToolButtonCopy", "ToolButtonPaste", "ToolButtonUndo",
          "ToolButtonRedo"})
        QVERIFY2(!h.find<QWidget>(name)->isEnabled(), name);
    // The same state is checked on the menu actions, which are QAction objects and so would not be
    // found as widgets. The name passed to QVERIFY2 tells which one failed.
    for (const char* name :
         {"MainMenuCut", "MainMenuCopy", "MainMenuPaste", "MenuRemoteLoadEprom", "MenuRemoteSaveEprom"})
        QVERIFY2(!h.find<QAction>(name)->isEnabled(), name);
    // Work on files and choosing a port need no receiver, so these stay usable.
    for (const char* name : {"ToolBtnLoadFile", "ToolBtnSaveFile", "ComboBoxPorts", "IdMemorySheetEdit"})
        QVERIFY2(h.find<QWidget>(name)->isEnabled(), name);
    QVERIFY(!h.find<QWidget>("PanelMisc")->isVisible());
    QVERIFY(h.find<ToggleButton>("ToolBtnAutosave")->Down()); // autosave is on by default
    QVERIFY(h.find<ToggleButton>("ButtonZdarzeniaArchiwalne")->Down());
    QVERIFY(h.find<ToggleButton>("ButtonScrollEvents")->Down());
    // The port list is enabled but has no entries here, so nothing can be connected by accident
    // during the test.
    QCOMPARE(h.find<QComboBox>("ComboBoxPorts")->count(), 0);

    // The sheet is visible in the grids: 704 empty slots, four default channels.
    QAbstractItemModel* remotes = h.find<QTableView>("StringGridRemote")->model();
    QCOMPARE(remotes->rowCount(), 704);
    QCOMPARE(remotes->columnCount(), 8);
    QCOMPARE(remotes->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Numer seryjny"));
    // Rows count from 0 and slot numbers from 1, so the last row, 703, shows 704. An empty slot
    // shows no serial at all rather than a 0.
    QCOMPARE(remotes->index(703, 0).data().toInt(), 704);
    QCOMPARE(remotes->index(0, 1).data().toString(), QString());
    QCOMPARE(h.find<QTableView>("StringGridRemote")->columnWidth(2), 320);
    QAbstractItemModel* channels = h.find<QTableView>("StringGridChannels")->model();
    QCOMPARE(channels->rowCount(), 4);
    // Row 3 is the fourth and last channel. Its text joins the mode with the time in brackets.
    QCOMPARE(channels->index(3, 2).data().toString(), QStringLiteral("Monostabilny [0.5]"));
    QCOMPARE(channels->index(3, 3).data().toString(), QStringLiteral("Nie"));
    // A missing settings store is the normal case on a first run and must not raise a message.
    QVERIFY(h.dialogs.messages().isEmpty());
}

// Guards the object names that other code and tests look controls up by, then a few icons, sizes,
// timers and shortcuts.
void TestMainForm::everyDesignedControlIsThereByName()
{
    MainFormHarness h;
    h.start();
    // The names are compared letter by letter, so unusual spellings such as PanelDataOperatios or
    // MenuSwapMArked must stay as they are. The list mixes widgets, menus, actions and timers.
    const char* names[] = {"ToolBar",
                           "ToolButtonCut",
                           "ToolButtonCopy",
                           "ToolButtonPaste",
                           "ToolButtonUndo",
                           "ToolButtonRedo",
                           "PanelTop",
                           "PanelClient",
                           "Panel1",
                           "PanelMain",
                           "Panel3",
                           "PortsLabel",
                           "ComboBoxPorts",
                           "ButtonConnect",
                           "PanelDataOperatios",
                           "DataoperationsLabel",
                           "GroupBox1",
                           "ReadLabel",
                           "ToolBtnLoadFile",
                           "ToolBtnLoadChip",
                           "GroupBox2",
                           "WriteLabel",
                           "ToolBtnSaveFile",
                           "ToolBtnSaveChip",
                           "ToolBtnAutosave",
                           "GroupBox3",
                           "LabelOthers",
                           "ToolBtnScan",
                           "ToolButtonReduction",
                           "ToolButtonKasuj",
                           "PanelVirtualRemote",
                           "LabelVirtualRemote",
                           "ButtonRemote1",
                           "ButtonRemote4",
                           "RemoteSettingsButton",
                           "ButtonRemoteShow",
                           "PanelSecure",
                           "Label1",
                           "ButtonPin",
                           "CheckBoxGlobalnaBlokadaKopiowania",
                           "CheckBoxAdministracyjnaBlokadaKopiowania",
                           "PanelMisc",
                           "Label2",
                           "ButtonReset",
                           "IdSheetMemoryPanel",
                           "IdMemorySheetLabel",
                           "IdMemorySheetEdit",
                           "PageControl",
                           "TabSheetMemory",
                           "LabelRemotes",
                           "ToolBarRemotes",
                           "ToolButtonRemoteAdd",
                           "ToolButtonRemoteEdit",
                           "ToolButtonRemoteDel",
                           "StringGridRemote",
                           "PopupMenuRemote",
                           "MenuMark",
                           "MenuSwapMArked",
                           "MenuRemoteLoadEprom",
                           "LabelChannels",
                           "ToolBarChannels",
                           "ToolButtonChannelEdit",
                           "StringGridChannels",
                           "PopupMenuChannel",
                           "MenuChannelEdit",
                           "TabSheetLogs",
                           "ButtonZdarzeniaArchiwalne",
                           "ButtonScrollEvents",
                           "StringGridLogs",
                           "StatusBar",
                           "MainMenu",
                           "MainMenuFile",
                           "MenuOptions",
                           "MainMenuQuit",
                           "MainMenuPrint",
                           "MainMenuPrintArkuszQEL",
                           "MainMenuEdit",
                           "MenuUndo",
                           "MenuRedo",
                           "MainMenuCut",
                           "MainMenuCopy",
                           "MainMenuPaste",
                           "MainMenuLanguage",
                           "MainMenuHelp",
                           "MainMenuHelpIndex",
                           "MainMenuHelpSoft",
                           "MainMenuHelpReciever",
                           "MainMenuHelpRecieverSorrel",
                           "MainMenuHelpInterface",
                           "MainMenuHelpClone",
                           "MainMenuUpdate",
                           "MainMenuAbout",
                           "TimerQel",
                           "TimerLogFlash",
                           "TimerAutomat"};
    // The lookup here names no type, because the entries are of different classes. A missing one
    // is reported by its name.
    for (const char* name : names)
        QVERIFY2(h.find(name), name);
    // The pictures live in the static GUI library: they must survive the link.
    for (const char* name :
         {"ToolButtonCut", "ToolButtonRedo", "ToolButtonRemoteAdd", "ToolButtonChannelEdit"})
        QVERIFY2(!h.find<QAbstractButton>(name)->icon().availableSizes().isEmpty(), name);
    // The designed sizes are where the layout starts; contents may need more.
    QVERIFY(h.find<QWidget>("Panel1")->width() >= 215);
    // These are lower limits, not exact sizes: fonts and translated texts may make the layout
    // larger.
    QVERIFY(h.find<QWidget>("IdSheetMemoryPanel")->height() >= 25);
    QVERIFY(h.find<QWidget>("StatusPanel0")->width() >= 230);
    QVERIFY(h.find<QWidget>("StatusPanel3")->width() >= 180);
    QCOMPARE(h.find<QTimer>("TimerQel")->interval(), 333);
    // The timer exists with its interval set but does not run while nothing is connected.
    QVERIFY(!h.find<QTimer>("TimerQel")->isActive());
    QCOMPARE(h.find<QTimer>("TimerLogFlash")->interval(), 500);
    QCOMPARE(h.find<QAction>("MenuOptions")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    QCOMPARE(h.find<QAction>("MainMenuHelpSoft")->shortcut(), QKeySequence(Qt::Key_F1));
    // The window must not shrink below this size, whatever the layout itself would allow.
    QVERIFY(h.main->minimumWidth() >= 500 && h.main->minimumHeight() >= 420);
    // The identifier edit sits after its label and fills the strip.
    auto* label = h.find<QWidget>("IdMemorySheetLabel");
    auto* edit = h.find<QWidget>("IdMemorySheetEdit");
    // The label's left margin is used three times: before the label, between label and edit, and
    // after the edit. With a margin of 4 and a label 60 wide, the edit starts at 68; in a strip
    // 300 wide it must then be 228 wide, as 68 + 228 + 4 = 300.
    QCOMPARE(edit->x(), label->width() + 2 * label->x());
    QCOMPARE(edit->x() + edit->width() + label->x(), h.find<QWidget>("IdSheetMemoryPanel")->width());
}

// Starts with no store on disk, closes, and checks that the folders and the settings file appear
// with the expected keys.
void TestMainForm::firstCloseWritesTheStoreLevelByLevel()
{
    MainFormHarness h;
    h.start();
    // Checked before the close: starting the program alone must leave no folder behind.
    QVERIFY(!QFileInfo::exists(h.home.path() + QStringLiteral("/Brenik System")));
    QVERIFY(h.main->close());
    QVERIFY(QFileInfo(h.settingsFolder()).isDir());

    // A separate object reads the file from disk, so the checks see what was really written and
    // not values held in memory.
    SettingsFile stored(h.configPath());
    QVERIFY(stored.load());
    QCOMPARE(stored.readString("Interfejs", "Language"), QStringLiteral("Polski"));
    QCOMPARE(stored.readString("Interfejs", "Zakladka"), QStringLiteral("0"));
    QCOMPARE(stored.readString("Interfejs", "Zmaksymalizowany"), QStringLiteral("Nie"));
    // The fallback of -1 can never equal a window size, so a missing key fails the comparison. The
    // window object still exists after close(), which is why its size can be read here.
    QCOMPARE(stored.readInteger("Interfejs", "Width", -1), h.main->width());
    QCOMPARE(stored.readInteger("Interfejs", "Height", -1), h.main->height());
    // Only the presence of these two is checked, because no position was given for the window.
    QVERIFY(stored.hasKey("Interfejs", "Left") && stored.hasKey("Interfejs", "Top"));
    // These keys are written although the test changed nothing in them, so a first close also
    // stores defaults.
    QVERIFY(stored.hasKey("Pilot", "Nazwa"));
    for (const char* key : {"Przycisk1", "Przycisk2", "Przycisk3", "Przycisk4"})
        QVERIFY2(stored.hasKey("Pilot", key), key);
}

// Compares the start-up table with the forms that were actually created. A form added or moved has
// to be changed in the count, in the list below and, where it shifts them, in the indexed checks.
void TestMainForm::startUpOrderIsOneList()
{
    const auto& order = FormRegistry::startupOrder();
    QCOMPARE(int(order.size()), 26);
    QCOMPARE(QLatin1String(order[0].className), QLatin1String("TMainForm"));
    QCOMPARE(QLatin1String(order[1].className), QLatin1String("TOptionsForm"));
    QCOMPARE(QLatin1String(order[19].className), QLatin1String("TRemoteForm"));
    QCOMPARE(QLatin1String(order[24].className), QLatin1String("THelpForm"));

    MainFormHarness h;
    // create() is used instead of start() because the forms should be built but the window not
    // shown; the last check confirms that.
    h.create();
    // The whole list is compared in order, so a form created too early or twice fails just like a
    // missing one.
    QCOMPARE(h.forms->created(), (QStringList{"TMainForm",
                                              "TOptionsForm",
                                              "TAboutForm",
                                              "TConnectingForm",
                                              "TEditChannelForm",
                                              "TEditRemoteForm",
                                              "TFileBrowserForm",
                                              "TFormPinEdit",
                                              "TFormPin",
                                              "TRemoteScanForm",
                                              "TReplaceForm",
                                              "TScanResultsForm",
                                              "TScanSettingsForm",
                                              "TScanProgressForm",
                                              "TVirtualRemoteConfigForm",
                                              "TLoadingProgressForm",
                                              "TMessageForm",
                                              "TChoiceForm",
                                              "TRaportForm",
                                              "TRemoteForm",
                                              "TBackupsForm",
                                              "TCsvImportForm",
                                              "TFindRemoteForm",
                                              "TJournalForm",
                                              "THelpForm",
                                              "TCompareForm"}));
    QVERIFY(h.forms->optionsForm());
    QVERIFY(!h.main->isVisible());
}

// Checks that the opening width comes from the grids' columns when no size is stored.
void TestMainForm::firstRunOpensWideEnoughForEveryColumn()
{
    // The wide screen main() gives the tests leaves room for every column.
    MainFormHarness h;
    TMainForm* m = h.start();
    // The window has to end well short of the screen's width. Otherwise the screen could have
    // limited it, and the column checks below would prove nothing about the chosen width.
    QVERIFY(m->width() < QGuiApplication::primaryScreen()->availableSize().width() - 40);
    for (const char* name : {"StringGridRemote", "StringGridChannels"}) {
        auto* grid = h.find<QTableView>(name);
        // Gives null when the grid has no column widths attached, so it is checked before use.
        const GridColumns* columns = GridColumns::of(grid);
        QVERIFY2(columns, name);
        // Nothing scrolled out of sight; every column at least its base width.
        QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
        // The scroll bar check alone would also pass if columns had been squeezed to fit, so each
        // one is compared with its base width. The message gives the grid and the column number.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            QVERIFY2(grid->columnWidth(c) >= columns->baseWidth(c),
                     qPrintable(QStringLiteral("%1 %2").arg(name).arg(c)));
    }
    // The widest grid sets the width: its description keeps its base width.
    auto* remotes = h.find<QTableView>("StringGridRemote");
    // An exact match means that this grid got no spare width: the window is as wide as its columns
    // need and no wider.
    QCOMPARE(remotes->columnWidth(2), GridColumns::of(remotes)->baseWidth(2));
}

// Loads a placement, moves the window and checks that the new position, not the loaded one, is
// stored.
void TestMainForm::storedPlacementIsAppliedAndStoredBack()
{
    MainFormHarness h;
    // The store must be in place before start(), which applies it. Zakladka=1 selects the second
    // tab, as tabs count from 0.
    h.writeConfig("[Interfejs]\r\nZakladka=1\r\nLeft=30\r\nTop=-5\r\nWidth=800\r\nHeight=600\r\n");
    TMainForm* m = h.start();
    QCOMPARE(h.find<QTabWidget>("PageControl")->currentIndex(), 1);
    QCOMPARE(m->x(), 30);
    QCOMPARE(m->size(), QSize(800, 600));
    // Both coordinates differ from the loaded 30 and -5, so finding 50 and 60 in the file shows
    // that they were written at the close.
    m->move(50, 60);
    QVERIFY(m->close());
    SettingsFile stored(h.configPath());
    QVERIFY(stored.load());
    QCOMPARE(stored.readInteger("Interfejs", "Zakladka", -1), 1);
    QCOMPARE(stored.readInteger("Interfejs", "Left", -1), 50);
    QCOMPARE(stored.readInteger("Interfejs", "Top", -1), 60);
}

// A maximized window must not store its screen-filling size, or the next start would have no
// normal size to return to.
void TestMainForm::zoomedWindowKeepsTheOldGeometry()
{
    MainFormHarness h;
    h.writeConfig("[Interfejs]\r\nLeft=10\r\nTop=20\r\nWidth=600\r\nHeight=500\r\nZmaksymalizowany=Nie\r\n");
    TMainForm* m = h.start();
    m->showMaximized();
    // The window state changes through events, so the test waits for it before closing.
    QTRY_VERIFY(m->isMaximized());
    QVERIFY(m->close());
    SettingsFile stored(h.configPath());
    QVERIFY(stored.load());
    // Only the flag changes in the store. The four placement values stay as loaded: 10, 20, 600
    // and 500.
    QCOMPARE(stored.readString("Interfejs", "Zmaksymalizowany"), QStringLiteral("Tak"));
    QCOMPARE(stored.readInteger("Interfejs", "Left", -1), 10);
    QCOMPARE(stored.readInteger("Interfejs", "Top", -1), 20);
    QCOMPARE(stored.readInteger("Interfejs", "Width", -1), 600);
    QCOMPARE(stored.readInteger("Interfejs", "Height", -1), 500);

    // The next start opens zoomed.
    MainFormHarness again;
    // The second harness is given the text stored by the first one, which stands in for a second
    // start of the program.
    again.writeConfig(h.readConfig());
    QVERIFY(again.start()->isMaximized());
}

// Mixes unreadable lines with a few good ones and checks that the window starts, keeps what it can
// read, and writes a clean store at the close.
void TestMainForm::damagedStoreGivesDefaultsAndIsRewritten()
{
    MainFormHarness h;
    // The length is given because the first byte is zero; without it the byte array would end
    // there and be empty. The text after it has a section line without its closing bracket, a line
    // with no key, numbers that are not numbers, and a tab index of 7.
    h.writeConfig(QByteArray("\x00\xff\xfe", 3) +
                  "garbage\r\n[Interfejs\r\nZakladka=abc\r\n=\r\n[Interfejs]\r\nLeft=x\r\nZakladka=7\r\n"
                  "Zmaksymalizowany=tak\r\nno equals sign\r\n[Automatyzacja]\r\nAutopolaczenie=Nie\r\n");
    TMainForm* m = h.start();
    // Neither the text "abc" nor the index 7 selects a tab, so the first one is used.
    QCOMPARE(h.find<QTabWidget>("PageControl")->currentIndex(), 0);
    QVERIFY(!m->isMaximized()); // "tak" is not "Tak"
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvald USB"));
    // This section comes after the damaged lines, so reading has to go on past them instead of
    // giving up at the first.
    QVERIFY(!h.context->options().autoConnect()); // the readable part still counts
    QVERIFY(m->close());
    SettingsFile stored(h.configPath());
    QVERIFY(stored.load());
    // The default that was used in place of the bad value is what gets stored.
    QCOMPARE(stored.readString("Interfejs", "Zakladka"), QStringLiteral("0"));
    QCOMPARE(stored.readString("Interfejs", "Zmaksymalizowany"), QStringLiteral("Nie"));
    // The store is written out anew, so a line that could not be read does not survive.
    QVERIFY(!h.readConfig().contains("no equals sign"));
}

// A failed write of the settings must be told to the user but must not keep the window open.
void TestMainForm::unwritableStoreIsReportedAndTheProgramStillEnds()
{
    MainFormHarness h;
    // A folder where config.txt should be: the store cannot be written.
    QVERIFY(QDir().mkpath(h.configPath()));
    // Starting works with the folder in place, since the store is only written at the close.
    TMainForm* m = h.start();
    // Queued before close(), which shows the message and waits for its answer.
    h.dialogs.answerMessage(MbResult::Ok, h.configPath());
    QVERIFY(m->close());
    // The list covers the whole run, so one message means that the start was silent and the
    // failure was reported once, not once for each setting.
    QCOMPARE(h.dialogs.messages().size(), 1);
    // The mask cuts the icon out of the flags, so the buttons do not affect the comparison.
    QCOMPARE(h.dialogs.messages()[0].flags & Mb::IconMask, unsigned(Mb::IconError));
}

// Each row gives the state before the close, the answers and the expected end.
void TestMainForm::closeQuestions_data()
{
    // Answers to the disk and the receiver questions (0 = not asked), whether
    // the save dialog is cancelled, and whether the window then closes. The
    // receiver is asked about only while its write can run ("connected").
    QTest::addColumn<bool>("connected");
    // The values in each row below must follow the order in which these columns are added. The
    // answers are plain ints so that 0 can stand for a question not asked.
    QTest::addColumn<bool>("savedToDisk");
    QTest::addColumn<bool>("savedToReceiver");
    QTest::addColumn<int>("diskAnswer");
    QTest::addColumn<int>("receiverAnswer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("all saved") << false << true << true << 0 << 0 << true;
    // Cancel stops the close at the first question, so the row expects no other.
    QTest::newRow("disk: cancel") << false << false << true << int(MbResult::Cancel) << 0 << false;
    QTest::newRow("disk: no") << false << false << true << int(MbResult::No) << 0 << true;
    // Yes alone does not close the window: the save has to happen, and a cancelled save dialog
    // counts as a cancelled close.
    QTest::newRow("disk: yes, save cancelled") << false << false << true << int(MbResult::Yes) << 0 << false;
    // No to the disk question leads on to the receiver question, and a Cancel there still keeps
    // the window open.
    QTest::newRow("disk no, receiver cancel")
        << true << false << false << int(MbResult::No) << int(MbResult::Cancel) << false;
    QTest::newRow("disk no, receiver no")
        << true << false << false << int(MbResult::No) << int(MbResult::No) << true;
    QTest::newRow("receiver: cancel") << true << true << false << 0 << int(MbResult::Cancel) << false;
    // The receiver's copy is out of date, but with nothing connected it could not be written, so
    // the window closes without asking.
    QTest::newRow("no receiver: not asked") << false << true << false << 0 << 0 << true;
    QTest::newRow("no receiver, disk no") << false << false << false << int(MbResult::No) << 0 << true;
    // Differs from the row above only in the answer: both copies are unsaved, one question is
    // asked, and its Cancel decides.
    QTest::newRow("no receiver, disk cancel")
        << false << false << false << int(MbResult::Cancel) << 0 << false;
}

// Brings the document into the row's state, queues the answers the row expects, closes, and
// compares the window, the store and the messages with the row.
void TestMainForm::closeQuestions()
{
    QFETCH(bool, connected);
    QFETCH(bool, savedToDisk);
    QFETCH(bool, savedToReceiver);
    QFETCH(int, diskAnswer);
    QFETCH(int, receiverAnswer);
    QFETCH(bool, closes);

    // Made first, gone last: the window signs off through it when it closes.
    ReceiverModel model{ReceiverOptions(), ReceiverImage()};
    MainFormHarness h;
    // Connected: a receiver on the in-memory line can take the write.
    std::shared_ptr<MemoryLine> line;
    // Both starts return the window. The check after it stops the row if the connection over the
    // memory line did not come up.
    TMainForm* m = connected ? h.startOnMemoryLine(model, line, false) : h.start();
    QVERIFY(m);
    // The flags are set after the start, so that nothing done while starting or connecting can
    // change them again.
    h.document().setSavedToDisk(savedToDisk);
    h.document().setSavedToReceiver(savedToReceiver);
    // Answers are queued only for the questions this row expects. The pending() check at the end
    // fails if one of them was not asked.
    if (diskAnswer) {
        h.dialogs.answerMessage(diskAnswer, QStringLiteral("Nie zapisano zmian na dysk."));
        // Yes opens the save dialog, which therefore needs an answer of its own.
        if (diskAnswer == MbResult::Yes)
            h.dialogs.cancelSaveFile();
    }
    if (receiverAnswer)
        h.dialogs.answerMessage(receiverAnswer, QStringLiteral("Nie zapisano zmian do pamięci EEPROM."));

    bool closed = m->close();
    // With a receiver connected, close() returns false even when the window is going to close,
    // because the sign-off has to run first. closePending() tells this delay from a refusal, and
    // the wait then lets the event loop finish the job.
    if (connected && closes && !closed) {
        // The receiver is signed off first; the next dispatch closes.
        QVERIFY(m->closeSequence()->closePending());
        QTRY_VERIFY_WITH_TIMEOUT(!m->isVisible(), 60000);
        closed = true;
    }
    QCOMPARE(closed, closes);
    // Checked apart from the result of close(), so a window that reports a close but stays on
    // screen fails too.
    QCOMPARE(m->isVisible(), !closes);
    QCOMPARE(QFileInfo::exists(h.configPath()), closes); // the store is written only when closing
    for (const auto& message : h.dialogs.messages()) {
        QCOMPARE(message.caption, QStringLiteral("Corvald USB"));
        // The third button of Yes, No and Cancel is the default, so pressing Enter by habit keeps
        // the window and the unsaved work.
        QCOMPARE(message.flags, unsigned(Mb::YesNoCancel | Mb::IconWarning | Mb::DefButton3));
    }
    QCOMPARE(h.dialogs.pending(), 0);
}

// Answers Yes to the receiver question and follows the write to its end, up to the closed window.
void TestMainForm::receiverQuestionRunsTheReceiverWrite()
{
    // Made first, gone last: the window signs off through it when it closes.
    ReceiverModel model{ReceiverOptions(), ReceiverImage()};
    MainFormHarness h;
    std::shared_ptr<MemoryLine> line;
    TMainForm* m = h.startOnMemoryLine(model, line, false);
    QVERIFY(m);
    // Only the receiver's copy is marked unsaved, so there is a single question to answer.
    h.document().setSavedToReceiver(false);
    // The spy sits on the action behind the write button, so it shows that the close runs the same
    // write the user can start by hand. It must be attached before close().
    QSignalSpy writes(m->ui()->dataOperations->saveChip, &QAction::triggered);

    // Yes writes the sheet into the receiver (its progress shown); the file
    // is marked saved first, so the write asks nothing about it. Once it is
    // written the receiver is signed off and the window closes.
    h.dialogs.answerMessage(MbResult::Yes, QStringLiteral("EEPROM"))
        .answerExecIfShown(QStringLiteral("LoadingProgressForm"),
                           [](QDialog* shown) { QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 60000); });
    // The result is not used: the window closes later, after the write and the sign-off.
    m->close();
    // The write was started once and from within close(), before the event loop is run by the wait
    // below.
    QCOMPARE(writes.count(), 1);
    QVERIFY(h.document().savedToDisk());
    QTRY_VERIFY_WITH_TIMEOUT(!m->isVisible(), 60000);
    // The document belongs to the harness, so it can still be asked after the window has closed.
    // The flag set to false above must have been turned by the finished write.
    QVERIFY(h.document().savedToReceiver());
}

// Written out in place of QTEST_MAIN because the platform setting has to be changed before
// QApplication is constructed, which is when Qt reads it.
int main(int argc, char* argv[])
{
    // Offscreen, a screen wider than the window's opening size (the default
    // one is narrower than that).
#ifdef Q_OS_WIN
    // The platform's arguments are split at ':', so no drive letter: a
    // folder relative to the current one.
    QTemporaryDir folder(QStringLiteral("screens-XXXXXX"));
#else
    // Declared at this level so that the folder and the screen file in it last until main()
    // returns; inside the block below they would be deleted before Qt could read them.
    QTemporaryDir folder;
#endif
    // Only the plain value is extended. Another platform, or a setting that already carries
    // arguments, is left as the caller gave it.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = folder.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        // Closing writes out the buffered text, so the file is complete when the application loads
        // it.
        file.close();
#ifdef Q_OS_WIN
        // The path is relative to the current folder, so that folder must not change before
        // QApplication is constructed.
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QDir::current().relativeFilePath(config).toLocal8Bit());
#else
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
#endif
    }
    // From here on the screen is fixed; the test of the opening width depends on its 1920 pixels.
    QApplication app(argc, argv);
    TestMainForm test;
    // QTEST_MAIN would set this path itself. With a hand-written main() it has to be done here, so
    // that Qt Test can locate test data beside the source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_main_form.moc"
