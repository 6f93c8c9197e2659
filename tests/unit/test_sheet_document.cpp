// The sheet document: each operation announces exactly what it changed.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/sheet/SheetDocument.h"

TEST(SheetDocument, ChangeStateIsAnnouncedOnlyWhenItChanges)
{
    SheetDocument doc;
    int state = 0;
    QObject::connect(&doc, &SheetDocument::changeStateChanged, [&state] { ++state; });
    doc.setChangeState(true, true); // as it starts
    EXPECT_EQ(state, 0);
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
        s.SavedToDisk = true; // not this operation's to change
        s.CurrentFileName.clear();
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(doc.remote(5).SerialWord, 9u);
    EXPECT_FALSE(doc.savedToDisk());
    EXPECT_EQ(doc.fileName(), QStringLiteral("/x.qel"));
}
