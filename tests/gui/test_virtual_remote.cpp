// The virtual remote: its buttons in the main window and in the floating
// window switching the receiver's channels (orv-sim's P frames, or a
// simulated receiver on an in-memory line), the events they list, the
// configuration dialog, and the floating window's picture, hit test,
// fading, opacity, place and menu.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

#include "core/link/ReceiverModel.h"
#include "core/link/ReceiverSession.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainTray.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/remote/TVirtualRemoteConfigForm.h"
#include "gui/remote/VirtualRemoteButtons.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/remote/WirtualnyPilot.h"
#include "gui/widgets/ToggleButton.h"
#include "support/SimProcess.h"
#include "test_main_form_harness.h"
#include "unit/support_link_MemoryLine.h"

namespace {

constexpr int Ceiling = 60000;

// Centres of the pictured buttons 1..4 and a point of the body, in the
// window picture of the carried map.
const QPoint ButtonAt[5] = {{}, {22, 63}, {56, 63}, {39, 47}, {39, 78}};
const QPoint BodyAt(38, 128);

struct Event
{
    int slot;
    QString description;
    int button;
    quint16 mask;
    quint32 serial;
};

// Records the events the virtual remote lists.
std::shared_ptr<QList<Event>> recordEvents(TMainForm* m)
{
    auto events = std::make_shared<QList<Event>>();
    m->virtualButtons()->setAddEvent(
        [events](int slot, const QString& description, int button, quint16 mask, quint32 serial) {
            events->append({slot, description, button, mask, serial});
        });
    return events;
}

void expectEvent(const Event& e, const QString& name, int button, quint16 mask)
{
    QCOMPARE(e.slot, -2);
    QCOMPARE(e.description, name);
    QCOMPARE(e.button, button);
    QCOMPARE(e.mask, mask);
    QCOMPARE(e.serial, 0u);
}

// Every channel of the receiver momentary (an edit of the sheet written to
// it), so every P frame of a held button carries all of its channels (a
// latching channel is named once).
void allChannelsMomentary(AppContext& context)
{
    ReceiverNeed need;
    for (int c = 0; c < 4; ++c) {
        ChannelRecord channel = context.document().channel(c);
        channel.Transient = 1;
        need = context.edits().setChannel(c, channel);
    }
    QVERIFY(context.autosave().writeNow(need));
    QTRY_VERIFY_WITH_TIMEOUT(
        context.session().image().ChannelTransient(3) && context.session().queuedRequests() == 0, 30000);
}

QPushButton* panelButton(TMainForm* m, int button)
{
    return m->ui()->virtualRemote->ButtonRemote[std::size_t(button - 1)];
}

TRemoteForm* remoteOf(MainFormHarness& h)
{
    return h.forms->form<TRemoteForm>();
}

// A picture of 3 x 1 pixels: button 1 (normal and highlighted) over pixels
// of alpha 127 and 128, the body over one opaque pixel.
WirtualnyPilot edgeFixture()
{
    QImage sheet(3, 1, QImage::Format_ARGB32);
    sheet.setPixel(0, 0, qRgba(200, 200, 200, 127));
    sheet.setPixel(1, 0, qRgba(200, 200, 200, 128));
    sheet.setPixel(2, 0, qRgba(40, 40, 40, 255));
    WirtualnyPilot pilot;
    if (!pilot.load(sheet, "bn1 0 0 2 1 0 0 bo1 0 0 2 1 0 0 c 2 0 3 1 2 0 *"))
        qWarning("%s", qPrintable(pilot.errorString()));
    return pilot;
}

} // namespace

class TestVirtualRemote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hitNeedsHalfOpaqueSprite();
    void buttonPicturesFollowTheMouse();
    void brokenPictureKeepsTheWindowHidden();
    void panelAndFloatingButtonsSwitchTheSimulatorsChannels();
    void keysPressOnceAndAnyReleaseEndsThePress();
    void configurationDefaultsAndTheDialog();
    void opacityIsStoredUnderTheEmptyKey();
    void storedPlaceIsKeptOnTheScreen();
    void fadesAfterTheMouseLeaves();
    void shapeFollowsTheDesktop();
    void closeFromTheMenu();

private:
    // The window connected to a simulated receiver on an in-memory line.
    TMainForm* connectTo(MainFormHarness& h, ReceiverModel& model, std::shared_ptr<MemoryLine>& line);
};

TMainForm* TestVirtualRemote::connectTo(MainFormHarness& h, ReceiverModel& model,
                                        std::shared_ptr<MemoryLine>& line)
{
    TMainForm* m = h.startOnMemoryLine(model, line, true, Ceiling);
    if (m)
        allChannelsMomentary(*h.context);
    return m;
}

void TestVirtualRemote::hitNeedsHalfOpaqueSprite()
{
    // The fixture: alpha 127 is no hit, 128 is.
    WirtualnyPilot pilot = edgeFixture();
    QVERIFY(pilot.loaded());
    QCOMPARE(pilot.size(), QSize(3, 1));
    pilot.TrackMouse(0, 0);
    QCOMPARE(pilot.hotSlot(), WirtualnyPilot::NoSlot);
    QVERIFY(pilot.isVisible(SpriteMap::normalSlot(1)));
    pilot.TrackMouse(1, 0);
    QCOMPARE(pilot.hotSlot(), SpriteMap::highlightedSlot(1));
    QVERIFY(!pilot.isVisible(SpriteMap::normalSlot(1)));
    pilot.TrackMouse(0, 0);
    QCOMPARE(pilot.hotSlot(), WirtualnyPilot::NoSlot);
    QVERIFY(pilot.isVisible(SpriteMap::normalSlot(1)));

    // The carried picture: no pixel of a button's soft edge (alpha below
    // 128) highlights it.
    WirtualnyPilot carried;
    QVERIFY2(carried.LoadPicture(TRemoteForm::DefaultSheet, TRemoteForm::DefaultMap),
             qPrintable(carried.errorString()));
    const QImage sheet(TRemoteForm::DefaultSheet);
    QFile mapFile(TRemoteForm::DefaultMap);
    QVERIFY(mapFile.open(QIODevice::ReadOnly));
    SpriteMap map;
    QVERIFY(map.parse(mapFile.readAll()));
    int softEdge = 0;
    for (int button = 1; button <= 4; ++button) {
        const SpriteSlot& normal = map.table()[std::size_t(SpriteMap::normalSlot(button))];
        for (int y = normal.top; y < normal.bottom; ++y) {
            for (int x = normal.left; x < normal.right; ++x) {
                const int alpha = qAlpha(sheet.pixel(x, y));
                if (alpha == 0 || alpha >= WirtualnyPilot::HitAlpha)
                    continue;
                ++softEdge;
                carried.TrackMouse(x - normal.left + normal.x, y - normal.top + normal.y);
                QVERIFY(!carried.isVisible(SpriteMap::highlightedSlot(button)));
                QVERIFY(carried.isVisible(SpriteMap::normalSlot(button)));
            }
        }
    }
    QVERIFY(softEdge > 20);
}

void TestVirtualRemote::buttonPicturesFollowTheMouse()
{
    WirtualnyPilot p;
    QVERIFY2(p.LoadPicture(TRemoteForm::DefaultSheet, TRemoteForm::DefaultMap), qPrintable(p.errorString()));
    QCOMPARE(p.size(), QSize(77, 146));
    const int normal2 = SpriteMap::normalSlot(2);
    const int over2 = SpriteMap::highlightedSlot(2);
    const int down2 = SpriteMap::pressedSlot(2);
    p.TakeChanged();

    // The body is never hot: a press there is no button (the window drags).
    p.TrackMouse(BodyAt.x(), BodyAt.y());
    QCOMPARE(p.hotSlot(), WirtualnyPilot::NoSlot);
    QVERIFY(!p.TakeChanged());
    p.PressSlot();
    QCOMPARE(p.PressedButton(), 0);
    p.ReleaseSlot();

    // normal -> highlighted -> pressed -> (off: normal, back: pressed) -> highlighted -> normal
    p.TrackMouse(ButtonAt[2].x(), ButtonAt[2].y());
    QCOMPARE(p.hotSlot(), over2);
    QVERIFY(p.isVisible(over2) && !p.isVisible(normal2));
    QVERIFY(p.TakeChanged());
    p.PressSlot();
    QCOMPARE(p.PressedButton(), 2);
    QVERIFY(p.isVisible(down2) && !p.isVisible(over2));
    p.TrackMouse(ButtonAt[1].x(), ButtonAt[1].y()); // another button does not highlight meanwhile
    QVERIFY(p.isVisible(normal2) && !p.isVisible(down2));
    QVERIFY(p.isVisible(SpriteMap::normalSlot(1)) && !p.isVisible(SpriteMap::highlightedSlot(1)));
    p.TrackMouse(ButtonAt[2].x(), ButtonAt[2].y());
    QVERIFY(p.isVisible(down2));
    p.ReleaseSlot();
    QCOMPARE(p.PressedButton(), 0);
    QVERIFY(p.isVisible(over2) && !p.isVisible(down2));
    p.TrackMouse(BodyAt.x(), BodyAt.y());
    QVERIFY(p.isVisible(normal2) && !p.isVisible(over2));

    // The LED: lit and dark in turn, dark on reset.
    QVERIFY(p.isVisible(SpriteMap::LedDark) && !p.ledLit());
    p.SetLed(false);
    QVERIFY(p.ledLit() && p.isVisible(SpriteMap::LedLit) && !p.isVisible(SpriteMap::LedDark));
    p.SetLed(false);
    QVERIFY(!p.ledLit());
    p.SetLed(false);
    p.SetLed(true);
    QVERIFY(!p.ledLit() && p.isVisible(SpriteMap::LedDark));

    // The composed picture: transparent through the key ring, opaque on the
    // body, the highlighted button blue.
    p.TrackMouse(ButtonAt[3].x(), ButtonAt[3].y());
    const QImage& picture = p.Render();
    QCOMPARE(qAlpha(picture.pixel(38, 11)), 0);
    QCOMPARE(qAlpha(picture.pixel(BodyAt)), 255);
    const QColor highlighted = QColor::fromRgba(picture.pixel(ButtonAt[3] + QPoint(0, 4)));
    QVERIFY2(highlighted.blue() > highlighted.red() + 40, qPrintable(highlighted.name()));
}

void TestVirtualRemote::brokenPictureKeepsTheWindowHidden()
{
    MainFormHarness h;
    h.create();
    const QString map = h.home.filePath(QStringLiteral("map.txt"));
    QFile f(map);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("c 0 0 77 146 0");
    f.close();
    bool pressed = false;
    TRemoteForm broken({h.context->settings(), *h.main, [&](int) { pressed = true; }, {}, {}, {}, {}},
                       TRemoteForm::DefaultSheet, map);
    QVERIFY(!broken.pictureLoaded());
    QVERIFY(broken.pilot().errorString().contains(QStringLiteral("ends inside entry 1")));
    broken.show();
    QVERIFY(!broken.isVisible());
    TRemoteForm noSheet({h.context->settings(), *h.main, {}, {}, {}, {}, {}},
                        h.home.filePath(QStringLiteral("none.png")));
    QVERIFY(!noSheet.pictureLoaded());
    noSheet.show();
    QVERIFY(!noSheet.isVisible());
    QVERIFY(!pressed);
}

void TestVirtualRemote::panelAndFloatingButtonsSwitchTheSimulatorsChannels()
{
    MainFormHarness h;
    SimProcess sim;
    QVERIFY(sim.start({}));
    TMainForm* m = h.start();
    h.setConnectOptions(false);
    QVERIFY(h.connectToPort(sim.linkPath(), Ceiling));
    allChannelsMomentary(*h.context);
    auto events = recordEvents(m);
    const QString name = QStringLiteral("Wirtualny pilot");
    auto framesAfter = [&](long long count) {
        return QTest::qWaitFor([&] { return sim.status("pressframes") > count; }, Ceiling);
    };
    // After a release the frames stop: two readings far apart agree.
    auto framesStop = [&] {
        return waitUntil(
            [&] {
                const long long before = sim.status("pressframes");
                QTest::qWait(700);
                return sim.status("pressframes") == before;
            },
            Ceiling, 0);
    };

    // Holding ButtonRemote3 drives channel 3 only, frame after frame.
    QPushButton* b3 = panelButton(m, 3);
    QVERIFY(b3->isEnabled());
    const long long start = sim.status("pressframes");
    QTest::mousePress(b3, Qt::LeftButton);
    QVERIFY(framesAfter(start + 1));
    QCOMPARE(sim.status("pressbits"), 4);
    QCOMPARE(events->size(), 1);
    expectEvent(events->at(0), name, 3, 4);
    QCOMPARE(m->virtualButtons()->PressedVirtualButton(), 2);
    QTest::mouseRelease(b3, Qt::LeftButton);
    QCOMPARE(m->virtualButtons()->PressedVirtualButton(), -1);
    QVERIFY(framesStop());
    QCOMPARE(events->size(), 1);

    // The floating remote, shown by the panel's toggle: button 2's picture.
    ToggleButton* show = m->ui()->virtualRemote->ButtonRemoteShow;
    TRemoteForm* remote = remoteOf(h);
    QVERIFY(remote && remote->pictureLoaded());
    remote->setReopenOnConnect(true);
    show->click();
    QVERIFY(remote->isVisible());
    QVERIFY(!remote->ReopenOnConnect());
    WirtualnyPilot& pilot = remote->pilot();
    QSignalSpy blinks(remote->TimerRemote, &QTimer::timeout);
    long long frames = sim.status("pressframes");
    QTest::mousePress(remote, Qt::LeftButton, {}, ButtonAt[2]);
    QVERIFY(pilot.isVisible(SpriteMap::pressedSlot(2)));
    QVERIFY(pilot.ledLit());
    QVERIFY(remote->RemoteUsed());
    QVERIFY(framesAfter(frames + 1));
    QCOMPARE(sim.status("pressbits"), 2);
    QCOMPARE(events->size(), 2);
    expectEvent(events->at(1), name, 2, 2);
    QVERIFY(blinks.wait(Ceiling) && blinks.wait(Ceiling)); // the LED blinks while held
    QTest::mouseRelease(remote, Qt::LeftButton, {}, ButtonAt[2]);
    QVERIFY(!remote->TimerRemote->isActive());
    QVERIFY(!pilot.ledLit());
    QVERIFY(pilot.isVisible(SpriteMap::highlightedSlot(2)));
    QCOMPARE(m->virtualButtons()->PressedVirtualButton(), -1);
    QVERIFY(framesStop());

    // A press on the body drags the window and sends nothing.
    frames = sim.status("pressframes");
    const QPoint before = remote->pos();
    QTest::mousePress(remote, Qt::LeftButton, {}, BodyAt);
    QTest::mouseMove(remote, BodyAt + QPoint(10, 7));
    QTest::mouseRelease(remote, Qt::LeftButton, {}, BodyAt + QPoint(10, 7));
    QCOMPARE(remote->pos(), before + QPoint(10, 7));
    QVERIFY(!pilot.ledLit());
    QVERIFY(framesStop());
    QCOMPARE(sim.status("pressframes"), frames);
    QCOMPARE(events->size(), 2);

    // Closed while a button is held (a lost receiver closes it): the press ends.
    QTest::mousePress(remote, Qt::LeftButton, {}, ButtonAt[4]);
    QCOMPARE(m->virtualButtons()->PressedVirtualButton(), 3);
    remote->close();
    QCOMPARE(m->virtualButtons()->PressedVirtualButton(), -1);
    QVERIFY(!remote->TimerRemote->isActive());
    QVERIFY(framesStop());
    QCOMPARE(events->size(), 3);
    QCOMPARE(h.context->settings().readInteger(QStringLiteral("Pilot Wirtualny"), QStringLiteral("Left"), -1),
             remote->x());
}

void TestVirtualRemote::keysPressOnceAndAnyReleaseEndsThePress()
{
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    auto events = recordEvents(m);
    VirtualRemoteButtons* buttons = m->virtualButtons();
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
    // The receiver sees P frames of these channels after the frames counted so far.
    auto framesOf = [&](std::uint64_t after, int bits) {
        return QTest::qWaitFor(
            [&] {
                std::lock_guard lock(line->mutex);
                return model.pressFrames() > after && model.lastPressBits() == bits;
            },
            Ceiling);
    };
    auto frames = [&] {
        std::lock_guard lock(line->mutex);
        return model.pressFrames();
    };

    // Space presses once; held, it repeats as presses (and, on X11, releases)
    // that press nothing again; letting it go releases.
    QPushButton* b1 = panelButton(m, 1);
    b1->setFocus();
    std::uint64_t before = frames();
    QTest::keyPress(b1, Qt::Key_Space);
    QCOMPARE(buttons->PressedVirtualButton(), 0);
    QVERIFY(framesOf(before, 1));
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(b1, &repeatUp);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(b1, &repeatDown);
    }
    QCOMPARE(buttons->PressedVirtualButton(), 0);
    QCOMPARE(events->size(), 1);
    expectEvent(events->at(0), QStringLiteral("Wirtualny pilot"), 1, 1);
    QTest::keyRelease(b1, Qt::Key_Space);
    QCOMPARE(buttons->PressedVirtualButton(), -1);

    // Alt+2 presses button 2 wherever the focus is; letting go of the digit
    // anywhere in the window releases it.
    QLineEdit* identifier = h.find<QLineEdit>("IdMemorySheetEdit");
    identifier->setFocus();
    before = frames();
    QTest::keyPress(identifier, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(buttons->PressedVirtualButton(), 1);
    QVERIFY(framesOf(before, 2));
    QTest::keyPress(identifier, Qt::Key_2, Qt::AltModifier); // the held accelerator repeats
    QCOMPARE(events->size(), 2);
    expectEvent(events->at(1), QStringLiteral("Wirtualny pilot"), 2, 2);
    QTest::keyRelease(identifier, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(buttons->PressedVirtualButton(), -1);

    // Enter presses too; the focus moving away releases.
    QPushButton* b3 = panelButton(m, 3);
    b3->setFocus();
    QTest::keyPress(b3, Qt::Key_Return);
    QCOMPARE(buttons->PressedVirtualButton(), 2);
    panelButton(m, 4)->setFocus();
    QCOMPARE(buttons->PressedVirtualButton(), -1);

    // A mouse press ends with the window's deactivation.
    QTest::mousePress(panelButton(m, 4), Qt::LeftButton);
    QCOMPARE(buttons->PressedVirtualButton(), 3);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(m, &deactivate);
    QCOMPARE(buttons->PressedVirtualButton(), -1);
    QTest::mouseRelease(panelButton(m, 4), Qt::LeftButton);
    QCOMPARE(events->size(), 4);

    // A disabled button (no receiver, a transfer) presses nothing.
    QPushButton* b2 = panelButton(m, 2);
    b2->setEnabled(false);
    QTest::mousePress(b2, Qt::LeftButton);
    QCOMPARE(buttons->PressedVirtualButton(), -1);
    QTest::mouseRelease(b2, Qt::LeftButton);
    QCOMPARE(events->size(), 4);
}

void TestVirtualRemote::configurationDefaultsAndTheDialog()
{
    // An empty stored name and zero masks get their defaults at start-up;
    // other masks are kept.
    ReceiverModel model;
    std::shared_ptr<MemoryLine> line;
    MainFormHarness h;
    h.writeConfig("[Pilot]\r\nNazwa=\r\nPrzycisk1=0\r\nPrzycisk3=5\r\n");
    TMainForm* m = connectTo(h, model, line);
    QVERIFY(m);
    QCOMPARE(m->virtualRemote().name, QStringLiteral("Wirtualny pilot"));
    QCOMPARE(m->virtualRemote().masks, (std::array<std::uint16_t, 4>{1, 2, 5, 8}));

    // The dialog shows them; an emptied name and a button without channels are taken.
    auto* dialog = h.forms->form<TVirtualRemoteConfigForm>();
    QVERIFY(dialog);
    h.dialogs.answerExec([&](QDialog* shown) {
        QCOMPARE(shown, static_cast<QDialog*>(dialog));
        QCOMPARE(dialog->DescriptionEdit->text(), QStringLiteral("Wirtualny pilot"));
        QVERIFY(dialog->CheckBox[2][0]->isChecked() && !dialog->CheckBox[2][1]->isChecked() &&
                dialog->CheckBox[2][2]->isChecked());
        QCOMPARE(dialog->findChild<QCheckBox*>(QStringLiteral("CheckBoxP3C3")), dialog->CheckBox[2][2]);
        dialog->DescriptionEdit->clear();
        for (QCheckBox* box : dialog->CheckBox[1])
            box->setChecked(false);
        dialog->CheckBox[0][3]->setChecked(true);
        dialog->ButtonOk->click();
    });
    m->ui()->virtualRemote->RemoteSettingsButton->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m->virtualRemote().name, QString());
    QCOMPARE(m->virtualRemote().masks, (std::array<std::uint16_t, 4>{9, 0, 5, 8}));

    // Button 2 now drives nothing, and the nameless remote lists its events
    // as "Pilot wirtualny".
    auto events = recordEvents(m);
    QTest::mousePress(panelButton(m, 2), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] {
            std::lock_guard lock(line->mutex);
            return model.pressFrames() >= 1;
        },
        Ceiling));
    {
        std::lock_guard lock(line->mutex);
        QCOMPARE(int(model.lastPressBits()), 0);
    }
    QTest::mouseRelease(panelButton(m, 2), Qt::LeftButton);
    QCOMPARE(events->size(), 1);
    expectEvent(events->at(0), QStringLiteral("Pilot wirtualny"), 2, 0);

    // Escape leaves the configuration as it was.
    h.dialogs.answerExec([&](QDialog*) {
        dialog->DescriptionEdit->setText(QStringLiteral("Brama"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m->ui()->virtualRemote->RemoteSettingsButton->click();
    QCOMPARE(m->virtualRemote().name, QString());
}

void TestVirtualRemote::opacityIsStoredUnderTheEmptyKey()
{
    const struct
    {
        QByteArray stored;
        int percent;
    } cases[] = {{"=30", 100}, {"=60", 60}, {"=20", 20}, {"", 100}, {"=abc", 100}};
    for (const auto& c : cases) {
        MainFormHarness h;
        h.writeConfig("[Pilot]\r\n" + c.stored + "\r\n");
        h.create();
        TRemoteForm* remote = remoteOf(h);
        QCOMPARE(remote->RestAlpha(), c.percent * 255 / 100);
        for (QAction* item : remote->MenuOpacity)
            QCOMPARE(item->isChecked(), item->objectName() == QStringLiteral("MenuOpacity%1").arg(c.percent));
    }

    MainFormHarness h;
    h.create();
    TRemoteForm* remote = remoteOf(h);
    remote->show();
    remote->MenuOpacity[1]->trigger(); // 40 %
    QCOMPARE(remote->RestAlpha(), 102);
    QCOMPARE(remote->pilot().alpha(), 102);
    QCOMPARE(remote->CurrentAlpha(), 255);
    QVERIFY(remote->MenuOpacity[1]->isChecked() && !remote->MenuOpacity[4]->isChecked());
    QVERIFY(h.context->settings().toBytes().contains("[Pilot]\r\n=40\r\n"));
}

void TestVirtualRemote::storedPlaceIsKeptOnTheScreen()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const struct
    {
        QByteArray stored;
        QPoint expected;
    } cases[] = {
        {"Left=100000\r\nTop=100000", {desktop.right() + 1 - 77, desktop.bottom() + 1 - 146}},
        {"Left=-30\r\nTop=-1", {0, 0}},
        {"Left=40\r\nTop=50", {40, 50}},
    };
    for (const auto& c : cases) {
        MainFormHarness h;
        h.writeConfig("[Pilot Wirtualny]\r\n" + c.stored + "\r\n");
        h.create();
        TRemoteForm* remote = remoteOf(h);
        remote->show();
        QCOMPARE(remote->pos(), c.expected);
        remote->move(c.expected + QPoint(5, 6));
        remote->close();
        QCOMPARE(
            h.context->settings().readInteger(QStringLiteral("Pilot Wirtualny"), QStringLiteral("Top"), -1),
            c.expected.y() + 6);
    }
    // Without a stored place: beside the main window.
    MainFormHarness h;
    h.create();
    h.main->move(100, 80);
    remoteOf(h)->show();
    QCOMPARE(remoteOf(h)->pos(), QPoint(300, 180));
}

void TestVirtualRemote::fadesAfterTheMouseLeaves()
{
    MainFormHarness h;
    h.writeConfig("[Pilot]\r\n=20\r\n");
    h.create();
    TRemoteForm* remote = remoteOf(h);
    remote->show();
    // Opaque while the mouse-out timer (3 s) runs, then 68 steps of 25 ms to 51.
    QCOMPARE(remote->CurrentAlpha(), 255);
    QVERIFY(remote->TimerMouseOut->isActive());
    QCOMPARE(remote->TimerMouseOut->interval(), 3000);
    QCOMPARE(remote->TimerOpacity->interval(), 25);
    remote->TimerMouseOutTimer();
    QVERIFY(!remote->TimerMouseOut->isActive() && remote->TimerOpacity->isActive());
    int steps = 0;
    while (remote->TimerOpacity->isActive() && steps < 1000) {
        remote->TimerOpacityTimer();
        ++steps;
    }
    QCOMPARE(steps, 68);
    QCOMPARE(remote->CurrentAlpha(), 51);
    QCOMPARE(remote->pilot().alpha(), 51);

    // Entering makes it opaque at once; leaving starts the wait again.
    remote->FormMouseEnter();
    QCOMPARE(remote->pilot().alpha(), 255);
    QVERIFY(!remote->TimerMouseOut->isActive() && !remote->TimerOpacity->isActive());
    remote->FormMouseLeave();
    QVERIFY(remote->TimerMouseOut->isActive());
}

void TestVirtualRemote::shapeFollowsTheDesktop()
{
    MainFormHarness h;
    h.create();
    TRemoteForm* remote = remoteOf(h);
    const QImage picture = remote->pilot().Render();
    // A pixel of the body's soft outline, neither clear nor half opaque.
    QPoint soft(-1, -1);
    for (int y = 0; y < picture.height() && soft.x() < 0; ++y)
        for (int x = 0; x < picture.width() && soft.x() < 0; ++x)
            if (qAlpha(picture.pixel(x, y)) > 0 && qAlpha(picture.pixel(x, y)) < 64)
                soft = QPoint(x, y);
    QVERIFY(soft.x() >= 0);
    const QPoint ring(38, 11);

    // Blended by the desktop: every pixel that shows at all belongs to the window.
    remote->setPerPixelAlpha(true);
    remote->show();
    QVERIFY(remote->mask().contains(soft));
    QVERIFY(!remote->mask().contains(ring));
    QVERIFY(remote->mask().contains(BodyAt));
    // Not blended: only what is at least half opaque, drawn opaque.
    remote->setPerPixelAlpha(false);
    QVERIFY(!remote->mask().contains(soft));
    QVERIFY(!remote->mask().contains(ring));
    QVERIFY(remote->mask().contains(BodyAt));
    const QImage shown = remote->grab().toImage();
    QCOMPARE(qAlpha(shown.pixel(BodyAt)), 255);
}

void TestVirtualRemote::closeFromTheMenu()
{
    // Pressed on the remote and the main window shown: "Zamknij" closes only the remote.
    {
        MainFormHarness h;
        TMainForm* m = h.start();
        TRemoteForm* remote = remoteOf(h);
        ToggleButton* show = m->ui()->virtualRemote->ButtonRemoteShow;
        show->setEnabled(true);
        show->click();
        QVERIFY(remote->isVisible());
        remote->setReopenOnConnect(true);
        QTest::mousePress(remote, Qt::LeftButton, {}, BodyAt);
        QTest::mouseRelease(remote, Qt::LeftButton, {}, BodyAt);
        QVERIFY(remote->RemoteUsed());
        remote->MenuClose->trigger();
        QVERIFY(!remote->isVisible());
        QVERIFY(!remote->ReopenOnConnect());
        QVERIFY(!show->Down());
        QVERIFY(m->isVisible());
    }
    // Opened from the tray (its press clears the mark): the program ends,
    // through the main window's close, also when it was hidden to the tray.
    {
        MainFormHarness h;
        TMainForm* m = h.start();
        m->tray()->setAvailability([] { return true; }); // a desktop with a tray
        TRemoteForm* remote = remoteOf(h);
        remote->show();
        QTest::mousePress(remote, Qt::LeftButton, {}, BodyAt);
        QTest::mouseRelease(remote, Qt::LeftButton, {}, BodyAt);
        m->close(); // hides to the tray
        QVERIFY(!m->isVisible() && m->tray()->isShown());
        m->tray()->TrayIconMouseDown();
        QVERIFY(!remote->RemoteUsed());
        // Qt ends its event loop only when a shown window closes.
        QTimer::singleShot(0, remote->MenuClose, &QAction::trigger);
        QTimer::singleShot(Ceiling, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!remote->isVisible());
        QVERIFY(!m->isVisible());
        QVERIFY(h.readConfig().contains("[Pilot Wirtualny]"));
    }
    // "Pokaż główne okno aplikacji" brings the main window back from the tray.
    {
        MainFormHarness h;
        TMainForm* m = h.start();
        m->tray()->setAvailability([] { return true; });
        TRemoteForm* remote = remoteOf(h);
        remote->show();
        m->close();
        QVERIFY(!m->isVisible());
        remote->MenuShowMain->trigger();
        QVERIFY(m->isVisible());
        QVERIFY(!m->tray()->isShown());
        QVERIFY(remote->isVisible());
    }
}

QTEST_MAIN(TestVirtualRemote)
#include "test_virtual_remote.moc"
