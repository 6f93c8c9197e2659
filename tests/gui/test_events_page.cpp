// The events tab: the start-up read-back and cut, new events in the grid and
// the log, the sounds, the two toggles, the flash of the newest row, and a
// remote's signal from the simulator reaching the grid and the file. The
// grid's model runs under Qt's model checker throughout.
#include <QAbstractItemModelTester>
#include <QDialog>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <cerrno>
#include <memory>

#include "core/events/EventLine.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/SerialWord.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/MainLayout.h"
#include "gui/events/EventsCommands.h"
#include "gui/events/EventsGridModel.h"
#include "gui/events/EventsPage.h"
#include "gui/widgets/ToggleButton.h"
#include "support/EventLines.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"

namespace {

// Checks that an event arrives alike in the grid, in the log and as a sound. Events come straight
// from AddEvent or, in the last test, from a button press in the simulator process. A test's log
// and config.txt have to be written before h.start(), which reads them; checkModel comes after it,
// once the grid has its model. The helpers address the grid by number: column 2 is the position, 3
// the name, 4 to 7 the channels and 8 the serial number.
constexpr int Ceiling = 60000;

// A file that cannot be opened reads as empty, so a missing log fails the comparison that uses it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY and QCOMPARE leave a function with a plain return. A failure here
// is recorded, but the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString logPath(const MainFormHarness& h)
{
    return h.settingsFolder() + QStringLiteral("/log.txt");
}

EventsPage* page(TMainForm* m)
{
    return m->ui()->eventsPage;
}

QTableView* grid(TMainForm* m)
{
    return page(m)->StringGridLogs;
}

// Checks every change of the grid's model while it lives.
std::unique_ptr<QAbstractItemModelTester> checkModel(TMainForm* m)
{
    // The caller has to keep the result in a variable, or the checking ends at once. Declared
    // after the harness, it is destroyed before the form and its model.
    return std::make_unique<QAbstractItemModelTester>(grid(m)->model(),
                                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
}

QString cell(TMainForm* m, int row, int column, int role = Qt::DisplayRole)
{
    const QAbstractItemModel* model = grid(m)->model();
    return model->data(model->index(row, column), role).toString();
}

// Empty text converts to 0, so 0 also stands for no picture. In the tests below button 2 shows as
// 5 and button 3 as 6.
int picture(TMainForm* m, int row, int column)
{
    return cell(m, row, column, EventsGridModel::PictureRole).toInt();
}

QList<int> shownSlots(TMainForm* m)
{
    QList<int> list;
    for (int row = 0; row < grid(m)->model()->rowCount(); ++row)
        list.append(cell(m, row, 2).toInt());
    return list;
}

} // namespace

class TestEventsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpReadsBackAndCuts_data();
    void startUpReadsBackAndCuts();
    void eventsOfARemoteAndOfTheVirtualRemote();
    void soundFileThatIsMissingIsReported();
    void logThatCannotBeWrittenSaysWhyOnce();
    void togglesRebuildTheListAndKeepTheirSettings();
    void newestRowFlashesFiveTimesWhileInView();
    void signalFromTheSimulatorReachesGridAndLog();
};

// Each row starts from a log of events 1 to 5 and gives the configuration, the positions expected
// in the grid and the bytes expected in the file. Cutting and showing are separate: with logging
// on and 3 kept, events 1 and 2 leave the file in both of the first two rows, but only the first
// row lists 3, 4 and 5.
void TestEventsPage::startUpReadsBackAndCuts_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QByteArray>("file");

    const QByteArray header = EventLine::header();
    QTest::newRow("archived shown") << QByteArray("[Zdarzenia]\nRejestracja=Tak\nIloscZdarzen=3\n")
                                    << QList<int>{3, 4, 5} << header + events(3, 5);
    QTest::newRow("archived hidden: cut, list empty")
        << QByteArray("[Zdarzenia]\nRejestracja=Tak\nIloscZdarzen=3\n[Automatyzacja]"
                      "\nPokazZdarzeniaArchiwalne=Nie\n")
        << QList<int>{} << header + events(3, 5);
    QTest::newRow("fewer events than kept: nothing rewritten")
        << QByteArray("[Zdarzenia]\nRejestracja=Tak\nIloscZdarzen=10\n") << QList<int>{1, 2, 3, 4, 5}
        << header + events(1, 5);
    // Logging off: nothing is cut, yet the archive shows while its toggle is on.
    QTest::newRow("no logging: shown, not cut")
        << QByteArray("[Zdarzenia]\nIloscZdarzen=3\n") << QList<int>{3, 4, 5} << header + events(1, 5);
    QTest::newRow("no logging, archived hidden: nothing read")
        << QByteArray("[Zdarzenia]\nRejestracja=Nie\nIloscZdarzen=3\n[Automatyzacja]"
                      "\nPokazZdarzeniaArchiwalne=Nie\n")
        << QList<int>{} << header + events(1, 5);
}

void TestEventsPage::startUpReadsBackAndCuts()
{
    QFETCH(QByteArray, config);
    QFETCH(QList<int>, shown);
    QFETCH(QByteArray, file);

    MainFormHarness h;
    h.writeConfig(config);
    writeFile(logPath(h), EventLine::header() + events(1, 5));
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    QCOMPARE(shownSlots(m), shown);
    QCOMPARE(contents(logPath(h)), file);
    if (!shown.isEmpty()) {
        // The newest row is selected, and bold.
        QCOMPARE(grid(m)->selectionModel()->selectedRows().value(0).row(), int(shown.size()) - 1);
        QVERIFY(grid(m)->model()->index(int(shown.size()) - 1, 0).data(Qt::FontRole).value<QFont>().bold());
        // A list that is not empty has three or five rows here, so row 0 is never the newest.
        QVERIFY(!grid(m)->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    }
}

void TestEventsPage::eventsOfARemoteAndOfTheVirtualRemote()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    // Without a stored log path the log goes beside config.txt, made (header
    // first) with the first event: the start-up made no folder.
    QVERIFY(!QFileInfo::exists(h.settingsFolder()));
    ChannelRecord gate = h.document().channel(0);
    gate.Description.assign(u"Brama");
    h.document().setChannel(0, gate);
    QCOMPARE(grid(m)->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Kanał 1\nBrama"));
    QCOMPARE(grid(m)->model()->headerData(8, Qt::Horizontal).toString(),
             QStringLiteral("Numer seryjny\npilota"));

    // The virtual remote: no position, no serial number, its button's picture, no sound.
    m->events()->AddEvent(-2, QStringLiteral("Pilot wirtualny"), 2, 0x3, 0);
    // The grid leaves position -2 blank, while the log line below keeps it.
    QCOMPARE(cell(m, 0, 2), QString());
    QCOMPARE(cell(m, 0, 3), QStringLiteral("Pilot wirtualny"));
    QCOMPARE(cell(m, 0, 8), QString());
    // Mask 0x3 has bits 0 and 1 set, so columns 4 and 5 carry the picture of button 2 and column 6
    // has none.
    QCOMPARE(picture(m, 0, 4), 5);
    QCOMPARE(picture(m, 0, 5), 5);
    QCOMPARE(picture(m, 0, 6), 0);
    QVERIFY(h.sound.beeps.isEmpty());

    // A remote's signal: button 3 on channels 1 and 4, a beep of the system speaker.
    m->events()->AddEvent(17, QStringLiteral("Garaż – Łódź"), 3, 0x9, 0x40000123);
    QCOMPARE(h.sound.beeps, (QList<RecordingSound::Beep>{{1500, 200}}));
    QCOMPARE(cell(m, 1, 2), QStringLiteral("17"));
    // The low part of 0x40000123 is 0x123, which is 291; the bit above it appears as "(M)". The
    // log keeps the whole word in decimal, 1073742115.
    QCOMPARE(cell(m, 1, 8), QStringLiteral("(M) 291"));
    QCOMPARE(picture(m, 1, 4), 6);
    QCOMPARE(picture(m, 1, 7), 6);
    QCOMPARE(cell(m, 1, 7, Qt::AccessibleTextRole), QStringLiteral("P3"));
    QCOMPARE(grid(m)->selectionModel()->selectedRows().value(0).row(), 1);
    QVERIFY(grid(m)->model()->index(1, 3).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!grid(m)->model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());

    const QByteArray log = contents(logPath(h));
    QVERIFY(log.startsWith(EventLine::header()));
    const QList<QByteArray> lines = log.mid(EventLine::header().size()).split('\n');
    // Log lines end with \r\r\n. Splitting at \n leaves \r\r on the two event lines and an empty
    // third piece behind the last one.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith("\t-2\tPilot wirtualny\tP2\tP2\t\t\t0\r\r"));
    // The name is stored in Windows-1250, one byte for each letter: ż is BF, Ł is A3. The literal
    // is split before "d" because d is a hex digit and would be read as part of \xF3.
    QVERIFY(lines[1].endsWith("\t17\tGara\xBF \x96 \xA3\xF3"
                              "d\x9F\tP3\t\t\tP3\t1073742115\r\r"));

    // With "Przewijaj zdarzenia" up the selection stays where the user put it.
    page(m)->ButtonScrollEvents->click();
    grid(m)->selectRow(0);
    m->events()->AddEvent(18, QString(), 1, 0x1, 5);
    QCOMPARE(grid(m)->selectionModel()->selectedRows().value(0).row(), 0);
}

// Asks for a sound file that is missing at first and present later. The event is listed even when
// its sound fails, and no beep stands in for the file.
void TestEventsPage::soundFileThatIsMissingIsReported()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    OptionValues values = h.context->options().values();
    values.eventSound = Options::SoundFile;
    values.soundFile = h.home.filePath(QStringLiteral("brak.wav"));
    h.context->options().setValues(values);
    h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Nie mogę odnaleźć wybranego dźwięku pliku."));
    m->events()->AddEvent(3, QString(), 1, 0x1, 7);
    QCOMPARE(h.dialogs.messages().value(0).flags, unsigned(Mb::Ok | Mb::IconError));
    QCOMPARE(h.dialogs.messages().value(0).caption, QStringLiteral("Corvald USB"));
    QCOMPARE(grid(m)->model()->rowCount(), 1);

    writeFile(values.soundFile, "RIFF");
    m->events()->AddEvent(3, QString(), 1, 0x1, 7);
    // The path is recorded once, for the second event: the missing file was not handed on to be
    // played. Four bytes are enough because the harness records sounds by path.
    QCOMPARE(h.sound.files, QStringList{values.soundFile});
    QVERIFY(h.sound.beeps.isEmpty());
}

void TestEventsPage::logThatCannotBeWrittenSaysWhyOnce()
{
    // A full disk: every event is listed, the page says once why none is
    // logged, and no message box asks about each one.
    MainFormHarness h;
    // /dev/full is a Linux device that can be opened but refuses each write with ENOSPC, so the
    // disk need not really be full.
    h.writeConfig("[Zdarzenia]\nPlikZdarzen=/dev/full\n");
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    // isVisibleTo asks whether the label would show if the page did, so the current tab does not
    // matter.
    QVERIFY(!page(m)->LabelLogError->isVisibleTo(page(m)));
    m->events()->AddEvent(3, QString(), 1, 0x1, 7);
    m->events()->AddEvent(4, QString(), 1, 0x1, 8);
    QCOMPARE(grid(m)->model()->rowCount(), 2);
    QVERIFY(page(m)->LabelLogError->isVisibleTo(page(m)));
    QCOMPARE(page(m)->LabelLogError->text(),
             QStringLiteral("Zdarzenia nie są zapisywane do pliku /dev/full: ") + qt_error_string(ENOSPC));
    QVERIFY(h.dialogs.messages().isEmpty());
}

// Four archived events and two of this run, 11 and 12, let the listed positions tell the archive
// from the run. The settings are checked in memory after each click and in the file after closing.
void TestEventsPage::togglesRebuildTheListAndKeepTheirSettings()
{
    MainFormHarness h;
    writeFile(logPath(h), EventLine::header() + events(1, 4));
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    m->events()->AddEvent(11, QString(), 1, 0x1, 11);
    m->events()->AddEvent(12, QString(), 1, 0x1, 12);
    // The toggle is on from the start (logging off): the archive shows at once.
    QCOMPARE(shownSlots(m), (QList<int>{1, 2, 3, 4, 11, 12}));

    // Off: only this run's events, read back from the log's last lines.
    ToggleButton* archived = page(m)->ButtonZdarzeniaArchiwalne;
    archived->click();
    QVERIFY(!Toggle::isDown(archived));
    QCOMPARE(shownSlots(m), (QList<int>{11, 12}));
    QCOMPARE(h.context->settings().readString("Automatyzacja", "PokazZdarzeniaArchiwalne"),
             QStringLiteral("Nie"));
    // On: the kept number of events and this run's.
    archived->click();
    QCOMPARE(shownSlots(m), (QList<int>{1, 2, 3, 4, 11, 12}));
    QCOMPARE(h.context->settings().readString("Automatyzacja", "PokazZdarzeniaArchiwalne"),
             QStringLiteral("Tak"));
    // A widget in a window that is not active has no focus, so the check applies only when the
    // window is active.
    QVERIFY(grid(m)->hasFocus() || !m->isActiveWindow());

    page(m)->ButtonScrollEvents->click();
    QCOMPARE(h.context->settings().readString("Zdarzenia", "PrzewijajZdarzenia"), QStringLiteral("0"));
    page(m)->ButtonScrollEvents->click();
    QCOMPARE(h.context->settings().readString("Zdarzenia", "PrzewijajZdarzenia"), QStringLiteral("1"));
    // Both are stored with the window's settings.
    QVERIFY(m->close());
    // A fresh SettingsFile reads from the disk, so a value held only in memory would not pass.
    // Both toggles were clicked twice and end as they began, on.
    SettingsFile stored(h.configPath());
    QVERIFY(stored.load());
    QCOMPARE(stored.readString("Zdarzenia", "PrzewijajZdarzenia"), QStringLiteral("1"));
    QCOMPARE(stored.readString("Automatyzacja", "PokazZdarzeniaArchiwalne"), QStringLiteral("Tak"));
}

void TestEventsPage::newestRowFlashesFiveTimesWhileInView()
{
    MainFormHarness h;
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    // The flash advances only while the newest row can be seen, so the events tab has to be in
    // front.
    m->ui()->PageControl->setCurrentIndex(MainLayout::EventsPageIndex);
    EventsCommands* events = m->events();
    QTimer* timer = m->TimerLogFlash();
    events->AddEvent(1, QString(), 1, 0x1, 1);
    QVERIFY(timer->isActive());

    QList<bool> phases;
    // The handler is called by hand to count phases without waiting for the interval. The limit of
    // 12 is two above the expected ten: a flash that did not stop would give a longer list, not an
    // endless loop.
    for (int tick = 0; tick < 12 && timer->isActive(); ++tick) {
        events->TimerLogFlashTimer();
        phases.append(events->FlashOn());
        const QVariant colour = grid(m)->model()->index(0, 0).data(Qt::ForegroundRole);
        QCOMPARE(colour.isValid(), events->FlashOn());
    }
    // Five flashes are five pairs of on and off. The timer stops at the tenth tick, in the off
    // phase, so the row is left in its normal colour.
    QCOMPARE(phases, (QList<bool>{true, false, true, false, true, false, true, false, true, false}));
    QVERIFY(!timer->isActive());

    // Scrolled away from the newest row, the flash waits; it goes on once the row shows.
    for (int i = 0; i < 200; ++i)
        events->AddEvent(1, QString(), 1, 0x1, 1);
    grid(m)->scrollToTop();
    QVERIFY(!page(m)->newestVisible());
    events->TimerLogFlashTimer();
    events->TimerLogFlashTimer();
    QCOMPARE(events->FlashOn(), false);
    // After two ticks FlashOn alone could not tell a waiting flash from one that went on and off
    // again; a count still at 0 can.
    QCOMPARE(events->FlashCount(), 0);
    grid(m)->scrollToBottom();
    QVERIFY(page(m)->newestVisible());
    events->TimerLogFlashTimer();
    QCOMPARE(events->FlashOn(), true);
    QCOMPARE(events->FlashCount(), 1);
    // A new event starts the count again.
    events->AddEvent(1, QString(), 1, 0x1, 1);
    QCOMPARE(events->FlashCount(), 0);
    QVERIFY(timer->isActive());
}

// Follows a press through the session and the sheet to the grid, the log and the sound. Expected
// values are worked out from the simulator's dumped memory, not written in as fixed serial
// numbers.
void TestEventsPage::signalFromTheSimulatorReachesGridAndLog()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--random"), QStringLiteral("5")}));
    ReceiverImage memory;
    QVERIFY(sim.dump(&memory));
    // The search has no upper limit and relies on the memory made by --random 5 holding such a
    // remote.
    int slot = 0;
    // A stored remote whose button 3 drives a channel.
    while (memory.GetRemote(slot).SerialWord == 0 || ((memory.GetRemote(slot).ChannelMap >> 8) & 0xF) == 0)
        ++slot;
    const DeviceRemote remote = memory.GetRemote(slot);
    // Button 3 has bits 8 to 11 of the map. A map of 0x4321 would give 3, which means channels 1
    // and 2.
    const unsigned button3 = (remote.ChannelMap >> 8) & 0xFu;

    MainFormHarness h;
    TMainForm* m = h.start();
    const auto tester = checkModel(m);
    h.setConnectOptions(false);
    QVERIFY(h.connectToPort(sim.linkPath(), Ceiling));
    // The whole memory, so that the window's image holds the remote.
    h.dialogs.answerExec([](QDialog* shown) { QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), Ceiling); });
    // The handler for the dialog has to be in place before this trigger; it waits until the dialog
    // closes by itself.
    m->ui()->dataOperations->loadChip->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(h.context->session().state() == ReceiverSession::State::Ready &&
                                 h.context->session().knownImageValid(),
                             Ceiling);
    // The name is put into the sheet after the read. The press carries just a serial number and a
    // button, so finding the name in the event shows that it was looked up in the sheet.
    RemoteRecord record = h.document().remote(slot);
    record.Description.assign(u"Brama wjazdowa");
    h.document().setRemote(slot, record);

    sim.command(QByteArray("press ") + QByteArray::number(remote.SerialWord) + " 3");
    QTRY_COMPARE_WITH_TIMEOUT(grid(m)->model()->rowCount(), 1, Ceiling);
    // A slot from the receiver is counted from zero and shown counted from one, while AddEvent
    // above shows the number it is given.
    QCOMPARE(cell(m, 0, 2), QString::number(slot + 1));
    QCOMPARE(cell(m, 0, 3), QStringLiteral("Brama wjazdowa"));
    // The word is taken as signed: with its top bit set it is negative and the grid's column stays
    // empty. The log line still carries the negative number.
    QCOMPARE(cell(m, 0, 8),
             static_cast<std::int32_t>(remote.SerialWord) > 0 ? FormatSerial(remote.SerialWord) : QString());
    QByteArray channels;
    for (int c = 0; c < 4; ++c) {
        const bool driven = (button3 & (1u << c)) != 0;
        QCOMPARE(picture(m, 0, 4 + c), driven ? 6 : 0);
        // A channel ends its field with a tab whether driven or not, so the columns stay in place.
        // A button3 of 3 gives two P3 fields and two empty ones.
        channels += driven ? "P3\t" : "\t";
    }
    const QByteArray expected = '\t' + QByteArray::number(slot + 1) + "\tBrama wjazdowa\t" + channels +
                                QByteArray::number(static_cast<std::int32_t>(remote.SerialWord)) + "\r\r\n";
    QVERIFY2(contents(logPath(h)).endsWith(expected), contents(logPath(h)).right(80).constData());
    QCOMPARE(h.sound.beeps.size(), 1);
}

QTEST_MAIN(TestEventsPage)
#include "test_events_page.moc"
