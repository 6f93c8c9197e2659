// The sheet document: each operation announces exactly what it changed.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "core/sheet/HistoryPayload.h"
#include "core/sheet/SheetDocument.h"

// Watches the signals SheetDocument sends as its sheet, saved flags, file name, marks and undo
// history change. The tests connect counters or recorders, call the document's methods and check
// both the new state and the number of signals, so expected counts build up from one step to the
// next. Setting the flags, identifier, file name or marks to what they already are stays silent.
TEST(SheetDocument, ChangeStateIsAnnouncedOnlyWhenItChanges)
{
    SheetDocument doc;
    int state = 0;
    QObject::connect(&doc, &SheetDocument::changeStateChanged, [&state] { ++state; });
    doc.setChangeState(true, true); // as it starts
    EXPECT_EQ(state, 0);
    // Both flags start as true, so each of these calls flips one and sends one signal.
    doc.setSavedToDisk(false);
    doc.setSavedToReceiver(false);
    ASSERT_EQ(state, 2);
    EXPECT_EQ(ChangeStatusText(doc.savedToDisk(), doc.savedToReceiver()),
              QStringLiteral("Zmiany nie są nigdzie zapisane"));
}

TEST(SheetDocument, IdentifierAndFileNameAnnounceTheirNewValue)
{
    SheetDocument doc;
    int id = 0;
    QObject::connect(&doc, &SheetDocument::identifierChanged, [&id] { ++id; });
    int name = 0;
    QObject::connect(&doc, &SheetDocument::fileNameChanged, [&name] { ++name; });
    doc.setIdentifier(QStringLiteral("Osiedle"));
    doc.setIdentifier(QStringLiteral("Osiedle"));
    doc.setIdentifier(QString(300, u'x')); // kept at 255 characters
    // Three calls give two signals, as the repeated value is no change.
    ASSERT_EQ(id, 2);
    EXPECT_EQ(doc.identifier().size(), 255);
    doc.clear(false, false); // the identifier always goes
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(doc.identifier().isEmpty());
    doc.setFileName(QStringLiteral("/a/b.qel"));
    doc.setFileName(QStringLiteral("/a/b.qel"));
    EXPECT_EQ(name, 1);
}

TEST(SheetDocument, FailedReadReportsAndShowsWhatWasRead)
{
    QTemporaryDir dir;
    SheetDocument doc;
    int rows = 0;
    QObject::connect(&doc, &SheetDocument::remotesChanged, [&rows] { ++rows; });
    int state = 0;
    QObject::connect(&doc, &SheetDocument::changeStateChanged, [&state] { ++state; });
    EXPECT_FALSE(doc.readFile(dir.filePath(QStringLiteral("missing.qel"))));
    EXPECT_FALSE(doc.errorString().isEmpty());
    EXPECT_EQ(rows, 1);  // the grids read the sheet again
    EXPECT_EQ(state, 0); // the flags are the caller's

    // A written sheet reads back, and the file name is not the reader's to set.
    RemoteRecord r;
    r.SerialWord = 77;
    doc.setRemote(3, r);
    const QString path = dir.filePath(QStringLiteral("s.qel"));
    ASSERT_TRUE(doc.writeFile(path)) << qPrintable(doc.errorString());
    // A second document starts empty, so serial 77 can only have come from the file.
    SheetDocument other;
    EXPECT_TRUE(other.readFile(path));
    EXPECT_EQ(other.remote(3).SerialWord, 77u);
    EXPECT_TRUE(other.fileName().isEmpty());
}

TEST(SheetDocument, WholeChangesKeepFlagsAndFileName)
{
    SheetDocument doc;
    doc.setFileName(QStringLiteral("/x.qel"));
    doc.setChangeState(false, true);
    int rows = 0;
    QObject::connect(&doc, &SheetDocument::remotesChanged, [&rows] { ++rows; });
    int channels = 0;
    QObject::connect(&doc, &SheetDocument::channelsChanged, [&channels] { ++channels; });
    doc.changeWhole([](SettingsSheet& s) {
        s.Remotes[5].SerialWord = 9;
        // The function gets the whole sheet, flags and file name included, but its changes to
        // these two do not last: the checks below find false and /x.qel again.
        s.SavedToDisk = true; // not this operation's to change
        s.CurrentFileName.clear();
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(doc.remote(5).SerialWord, 9u);
    EXPECT_FALSE(doc.savedToDisk());
    EXPECT_EQ(doc.fileName(), QStringLiteral("/x.qel"));
}

TEST(SheetDocument, HistoryStartsEmptyAndRecordsThroughTheDocument)
{
    SheetDocument doc;
    // A new history already holds one entry, the empty sheet, as the state the first undo returns
    // to; with that entry alone there is nothing to undo.
    ASSERT_EQ(doc.history().count(), 1);
    EXPECT_EQ(doc.history().KindAt(0), HistoryKind::EmptySheet);
    EXPECT_EQ(doc.history().EntryAt(0)->description, QStringLiteral("Pusty arkusz"));
    EXPECT_FALSE(doc.history().CanUndo());

    QList<std::pair<int, QString>> recorded;
    QObject::connect(&doc, &SheetDocument::stepRecorded, [&recorded](int kind, const QString& text) {
        recorded.append({kind, text});
    });
    int changes = 0;
    QObject::connect(&doc, &SheetDocument::historyChanged, [&changes] { ++changes; });

    RemoteRecord r;
    r.SerialWord = 42;
    // Recording takes the changed slot as a payload and leaves the document's own sheet alone,
    // which is why remote(3) is still empty after the redo.
    doc.recordStep(HistoryKind::RemoteEntry, HistoryPayload::remoteEntry(3, r));
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0], std::make_pair(6, QStringLiteral("Wpisanie pilota")));
    EXPECT_EQ(changes, 1);

    // An unknown kind: nothing recorded, but the menus look again.
    doc.recordStep(HistoryKind(40));
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_EQ(doc.history().count(), 2);
    EXPECT_EQ(changes, 2);

    // Undo and redo give the state to show and leave the sheet to the caller.
    QString text;
    const auto undone = doc.undo(&text);
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(text, QStringLiteral("Wpisanie pilota"));
    EXPECT_TRUE(undone->sheet.Remotes[3].isEmpty());
    EXPECT_EQ(changes, 3);
    // The first entry is reached, so this undo gives nothing and sends no signal: changes stays at
    // 3, then goes to 4 with the redo and 5 with startHistory.
    EXPECT_FALSE(doc.undo().has_value());
    const auto redone = doc.redo(&text);
    ASSERT_TRUE(redone.has_value());
    EXPECT_EQ(redone->sheet.Remotes[3].SerialWord, 42u);
    EXPECT_EQ(doc.history().top(), 1);
    EXPECT_TRUE(doc.remote(3).isEmpty());

    // Starting over drops the recorded step and sends historyChanged, but the fresh first entry is
    // not announced through stepRecorded.
    doc.startHistory();
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(recorded.size(), 1);
}

TEST(SheetDocument, MarksAnnounceTheRowsTheyChangeAndNothingElse)
{
    SheetDocument doc;
    std::vector<std::pair<int, int>> rows;
    QObject::connect(&doc, &SheetDocument::remotesChanged,
                     [&rows](int first, int last) { rows.emplace_back(first, last); });
    int state = 0;
    QObject::connect(&doc, &SheetDocument::changeStateChanged, [&state] { ++state; });
    const int steps = doc.history().count();

    doc.setMarked(5, true);
    doc.setMarked(5, true); // already marked: nothing to announce
    // Slots run from 0 to 703, so 704 is out of range and is ignored without a signal.
    doc.setMarked(704, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::make_pair(5, 5));
    EXPECT_EQ(doc.remote(5).Marked, 1);

    // Inverting every mark announces the whole span once.
    doc.setMarks([](int, bool marked) { return !marked; });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], std::make_pair(0, 703));
    // Row 5, the only one marked before, loses its mark while the other 703 gain one.
    EXPECT_EQ(doc.remote(5).Marked, 0);
    EXPECT_EQ(doc.remote(6).Marked, 1);

    // Only rows 10..20 stay marked: the span that changed is 0..703 again,
    // and a mark that stays is no change.
    doc.setMarks([](int slot, bool) { return slot >= 10 && slot <= 20; });
    // Row 5 was already clear and rows 10 to 20 keep their marks, yet they lie inside the
    // announced span: it runs from the first changed row to the last and may cover unchanged ones.
    EXPECT_EQ(rows.back(), std::make_pair(0, 703));
    doc.setMarks([](int slot, bool) { return slot >= 12 && slot <= 20; });
    EXPECT_EQ(rows.back(), std::make_pair(10, 11));
    // Returning the current mark changes no row, so the count stays at 4.
    doc.setMarks([](int, bool marked) { return marked; });
    EXPECT_EQ(rows.size(), 4u);

    // Marks do not count as edits: they touch neither the saved flags nor the history.
    EXPECT_EQ(state, 0);
    EXPECT_EQ(doc.history().count(), steps);
    EXPECT_TRUE(doc.savedToDisk() && doc.savedToReceiver());
}
