/*
 * Checks how check buttons with a group index hold and pass on their down state. Buttons under one
 * parent with the same index other than 0 form a group in which pressing one releases the other;
 * index 0 means no group and no down state. A group lets its down button go up only if all-up is
 * allowed. The tests compare Down() with Qt's own checked state and count clicked signals, which
 * come from clicks and not from SetDown(). Each test builds its own parents and buttons, so
 * nothing is shared between them.
 */
#include "gui/widgets/OlvinCheckButton.h"

#include <QDialog>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

class TestCheckButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ungroupedButtonIsNeverDown();
    void strictGroupReleasesOthersAndRefusesToGoUp();
    void allowAllUpReleasesOnSecondClick();
    void setDownFromCodeUpdatesGroupWithoutClick();
    void allowAllUpSpreadsWhenAnnounced();
    void sameGroupUnderDifferentParentsIsIndependent();
    void stateSurvivesReparentAndStyleChange();
    void modalResultClosesDialogAfterClick();
};

void TestCheckButton::ungroupedButtonIsNeverDown()
{
    QWidget parent;
    TOlvinCheckButton button(QStringLiteral("x"), &parent);
    // Refused without a group: the button is not even checkable. Clicking it still emits clicked,
    // so it works as a plain push button.
    button.SetDown(true);
    QVERIFY(!button.Down());
    QVERIFY(!button.isCheckable());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    button.Click();
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!button.Down());
    QVERIFY(!button.isChecked());

    // Leaving a group puts a down button up for good.
    button.SetGroupIndex(2);
    button.SetAllowAllUp(true);
    button.SetDown(true);
    QVERIFY(button.Down());
    // Index 0 releases the button at once, even though it was down a moment ago.
    button.SetGroupIndex(0);
    QVERIFY(!button.Down());
    QVERIFY(!button.isChecked());
}

void TestCheckButton::strictGroupReleasesOthersAndRefusesToGoUp()
{
    QWidget parent;
    TOlvinCheckButton first(&parent);
    TOlvinCheckButton second(&parent);
    first.SetGroupIndex(3);
    second.SetGroupIndex(3);

    first.Click();
    QVERIFY(first.Down());
    QVERIFY(first.isChecked());

    second.Click();
    QVERIFY(second.Down());
    QVERIFY(!first.Down());
    QVERIFY(!first.isChecked());

    // The down button of a strict group stays down when clicked again.
    QSignalSpy clicked(&second, &QAbstractButton::clicked);
    second.Click();
    // The click is reported although the state does not change, so a handler must not take it as a
    // sign of a switch.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(second.Down());
    QVERIFY(second.isChecked());
    // Code is held to the same rule as the mouse: in a strict group only pressing another button
    // releases this one.
    second.SetDown(false);
    QVERIFY(second.Down());
}

void TestCheckButton::allowAllUpReleasesOnSecondClick()
{
    QWidget parent;
    TOlvinCheckButton button(&parent);
    button.SetGroupIndex(1);
    button.SetAllowAllUp(true);
    QList<bool> seen;
    // Reads the state inside the handler: it has already changed when clicked is emitted, so the
    // two clicks give true, then false.
    connect(&button, &QAbstractButton::clicked, &button, [&] { seen.append(button.Down()); });
    button.Click();
    button.Click();
    QCOMPARE(seen, (QList<bool>{true, false}));
    QVERIFY(!button.isChecked());

    // A real mouse click takes the same path.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(seen.last(), true);
}

void TestCheckButton::setDownFromCodeUpdatesGroupWithoutClick()
{
    QWidget parent;
    TOlvinCheckButton first(&parent);
    TOlvinCheckButton second(&parent);
    for (TOlvinCheckButton* button : {&first, &second}) {
        button->SetGroupIndex(5);
        button->SetAllowAllUp(true);
    }
    QSignalSpy clicked(&second, &QAbstractButton::clicked);
    first.SetDown(true);
    // Releases the first button as a click would, but emits no clicked signal, so handlers do not
    // run for changes made in code.
    second.SetDown(true);
    QVERIFY(second.Down());
    QVERIFY(second.isChecked());
    QVERIFY(!first.Down());
    QVERIFY(!first.isChecked());
    QCOMPARE(clicked.count(), 0);
    second.SetDown(false);
    QVERIFY(!second.Down());
}

void TestCheckButton::allowAllUpSpreadsWhenAnnounced()
{
    QWidget parent;
    TOlvinCheckButton first(&parent);
    TOlvinCheckButton second(&parent);
    first.SetGroupIndex(4);
    second.SetGroupIndex(4);
    // Set on one button after both have joined the group; the other takes it over.
    first.SetAllowAllUp(true);
    QVERIFY(second.AllowAllUp());

    second.SetDown(true);
    QVERIFY(second.Down());
    second.Click(); // all-up taken over from the first: goes up
    QVERIFY(!second.Down());
}

void TestCheckButton::sameGroupUnderDifferentParentsIsIndependent()
{
    QWidget window;
    QWidget left(&window);
    QWidget right(&window);
    TOlvinCheckButton scroll(&left);
    TOlvinCheckButton remote(&right);
    for (TOlvinCheckButton* button : {&scroll, &remote}) {
        button->SetGroupIndex(6);
        button->SetAllowAllUp(true);
    }
    // Both have index 6 but different parents, so both can be down together, and taking all-up
    // from one leaves the other's setting alone.
    scroll.SetDown(true);
    remote.Click();
    QVERIFY(scroll.Down());
    QVERIFY(remote.Down());
    remote.SetAllowAllUp(false);
    QVERIFY(scroll.AllowAllUp());
}

void TestCheckButton::stateSurvivesReparentAndStyleChange()
{
    QWidget first;
    QWidget second;
    auto* button = new TOlvinCheckButton(&first);
    button->SetGroupIndex(2);
    button->SetAllowAllUp(true);
    button->SetDown(true);
    first.show();

    // Qt hides a widget that gets a new parent; the down state has to come through that as well as
    // the style change below.
    button->setParent(&second);
    second.show();
    QVERIFY(button->Down());
    QVERIFY(button->isChecked());

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    button->setStyle(fusion.get());
    button->setDefault(true);
    QVERIFY(button->isChecked());
    QVERIFY(button->Down());
    // setStyle() does not take ownership, and the style is destroyed before the parent window at
    // the end of the test. Deleting the button here keeps it from outliving its style.
    delete button;
}

void TestCheckButton::modalResultClosesDialogAfterClick()
{
    QDialog dialog;
    TOlvinCheckButton button(&dialog);
    button.SetModalResult(7);
    bool visibleInHandler = false;
    // Shows the order within a click: the handler runs while the dialog is still open, and only
    // then does the modal result, 7, close it.
    connect(&button, &QAbstractButton::clicked, &dialog, [&] { visibleInHandler = dialog.isVisible(); });
    dialog.show();
    button.Click();
    QVERIFY(visibleInHandler);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 7);
}

QTEST_MAIN(TestCheckButton)
#include "test_check_button.moc"
