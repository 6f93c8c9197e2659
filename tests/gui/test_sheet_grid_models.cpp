// The sheet's grid models against Qt's model checker, and the document's
// change signals reaching exactly the rows that changed.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "core/sheet/SheetDocument.h"
#include "gui/sheet/ChannelGridModel.h"
#include "gui/sheet/RemoteGridModel.h"

// Checks the two grid models that present one SheetDocument, one row per remote slot or channel.
// The first test lets Qt's model tester watch while the document changes in several ways. The
// second counts dataChanged signals with spies and compares their row ranges, then reads the
// values the grid draws from. The spies are never cleared, so their counts add up through the test
// and each expected number includes the earlier changes.
class TestSheetGridModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelsPassTheModelTester();
    void documentChangesReachTheirRowsOnly();
};

void TestSheetGridModels::modelsPassTheModelTester()
{
    SheetDocument document;
    RemoteGridModel remotes(document);
    ChannelGridModel channels(document);
    // Attached before the changes, since the testers check the signals as they arrive; a broken
    // rule becomes a failure of this test.
    QAbstractItemModelTester remoteTester(&remotes, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester channelTester(&channels, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Changes of every kind while the testers watch.
    RemoteRecord r;
    r.SerialWord = 0x40000005;
    r.Description.assign(QStringLiteral("Brama"));
    // 703 is the last of the 704 remote rows, as 3 is the last of the four channel rows.
    document.setRemote(703, r);
    ChannelRecord c;
    c.Time = 0;
    document.setChannel(3, c);
    document.setMarked(5, true);
    // The callback gets each slot's present mark. Slot 5 is no multiple of 3 and keeps its mark
    // only through "marked".
    document.setMarks([](int slot, bool marked) { return slot % 3 == 0 || marked; });
    document.clear(true, true);
    remotes.setHeaders(RemoteGridModel::defaultHeaders());
    // Clearing empties the records but removes no rows.
    QCOMPARE(remotes.rowCount(), 704);
    QCOMPARE(channels.rowCount(), 4);
}

void TestSheetGridModels::documentChangesReachTheirRowsOnly()
{
    SheetDocument document;
    RemoteGridModel remotes(document);
    ChannelGridModel channels(document);
    QSignalSpy remoteRows(&remotes, &QAbstractItemModel::dataChanged);
    QSignalSpy channelRows(&channels, &QAbstractItemModel::dataChanged);

    RemoteRecord r;
    r.SerialWord = 0x40000005;
    document.setRemote(10, r);
    QCOMPARE(remoteRows.count(), 1);
    // First and last row of the range are both 10: one row is announced, not the whole grid.
    QCOMPARE(remoteRows[0][0].toModelIndex().row(), 10);
    QCOMPARE(remoteRows[0][1].toModelIndex().row(), 10);
    // The serial word 0x40000005 shows as a prefix and the number 5.
    QCOMPARE(remotes.index(10, 1).data().toString(), QStringLiteral("(M) 5"));
    QCOMPARE(channelRows.count(), 0);

    // What the grid draws from: the mark, whether the slot holds a remote,
    // each button's channels and the copy lock (empty slots hold it too).
    r.ButtonChannels = {0, 5, 15, 8};
    r.CopyLock = 0;
    document.setRemote(10, r);
    document.setMarked(10, true);
    // One from the first setRemote, one from the second, one from the mark.
    QCOMPARE(remoteRows.count(), 3);
    QCOMPARE(remoteRows[2][0].toModelIndex().row(), 10);
    QCOMPARE(remotes.index(10, 6).data(RemoteGridModel::MarkedRole).toBool(), true);
    QCOMPARE(remotes.index(10, 2).data(RemoteGridModel::OccupiedRole).toBool(), true);
    QCOMPARE(remotes.index(11, 2).data(RemoteGridModel::OccupiedRole).toBool(), false);
    // Columns 3 to 6 are the four buttons, each a bit mask of channels: 5 is binary 0101, channels
    // 1 and 3, and 15 is all four.
    const QList<int> buttons = {remotes.index(10, 3).data(RemoteGridModel::ChannelsRole).toInt(),
                                remotes.index(10, 4).data(RemoteGridModel::ChannelsRole).toInt(),
                                remotes.index(10, 5).data(RemoteGridModel::ChannelsRole).toInt(),
                                remotes.index(10, 6).data(RemoteGridModel::ChannelsRole).toInt()};
    QCOMPARE(buttons, QList<int>({0, 5, 15, 8}));
    QCOMPARE(remotes.index(10, 4).data().toString(), QStringLiteral("1 3")); // for screen readers
    // Column 2 is no button, so the role gives an invalid value there rather than 0, which means a
    // button without channels.
    QVERIFY(!remotes.index(10, 2).data(RemoteGridModel::ChannelsRole).isValid());
    QCOMPARE(remotes.index(10, 7).data(RemoteGridModel::CopyLockRole).toBool(), false);
    QCOMPARE(remotes.index(11, 7).data(RemoteGridModel::CopyLockRole).toBool(), true);

    ChannelRecord c;
    c.Transient = 1;
    c.DoublePress = 1;
    document.setChannel(2, c);
    QCOMPARE(channelRows.count(), 1);
    QCOMPARE(channelRows[0][0].toModelIndex().row(), 2);
    QCOMPARE(channels.index(2, 2).data().toString(), QStringLiteral("Chwilowy"));
    QCOMPARE(channels.index(2, 3).data().toString(), QStringLiteral("Nie"));

    // Out of range: nothing changes, nothing is announced.
    document.setRemote(704, r);
    document.setChannel(-1, c);
    QCOMPARE(remoteRows.count(), 3);
    QCOMPARE(channelRows.count(), 1);

    // Clearing the remotes only leaves the channel grid alone.
    document.clear(true, false);
    QCOMPARE(remoteRows.count(), 4);
    // A clear is announced as one signal whose range reaches the last row, not as 704 signals.
    QCOMPARE(remoteRows[3][1].toModelIndex().row(), 703);
    QCOMPARE(channelRows.count(), 1);
    QCOMPARE(remotes.index(10, 1).data().toString(), QString());
}

QTEST_MAIN(TestSheetGridModels)
#include "test_sheet_grid_models.moc"
