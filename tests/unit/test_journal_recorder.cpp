// The journal of writes kept from a session on the fake clock: one entry for
// each write that reaches the receiver, with what it held before and after,
// how the write ended, and never a PIN's digits.
#include <QFile>
#include <QTemporaryDir>

#include "core/events/JournalRecorder.h"
#include "core/events/WriteJournal.h"
#include "support_session_Fixture.h"

namespace {

using State = ReceiverSession::State;
using Kind = JournalEntry::Kind;
using Outcome = JournalEntry::Outcome;

// Each test runs a session from the base fixture against a journal file in a temporary directory,
// lets a write end, then reads the journal back and compares the entries with what was sent.
class Recorder : public SessionFixture
{
protected:
    // The sheet callback returns the same identifier and path on every call, so a test can compare
    // an entry's fields with these two strings.
    Recorder()
        : journal(dir.filePath(QStringLiteral("journal.txt"))), recorder(session, journal, [] {
              return JournalRecorder::Sheet{QStringLiteral("Brama"), QStringLiteral("/a.qel")};
          })
    {
    }

    // A failed ASSERT leaves only this helper; the calling test goes on, so its later checks may
    // fail for the same cause.
    void connectAndRead()
    {
        useReceiver({}, ReceiverModel::RandomMemory(5));
        ASSERT_TRUE(connect());
        ASSERT_TRUE(session.startReadAll());
        ASSERT_TRUE(reaches(State::Ready));
    }
    // Waits for an empty request queue as well as for Ready, since the state alone does not say
    // whether a write is still queued.
    bool settled()
    {
        return runUntil([&] { return session.state() == State::Ready && session.queuedRequests() == 0; });
    }
    QList<JournalEntry> entries()
    {
        QList<JournalEntry> all;
        EXPECT_TRUE(journal.read({}, &all));
        return all; // newest first
    }
    // A file that cannot be opened gives empty bytes, in which no search finds anything, so check
    // through entries() first that something was recorded.
    QByteArray fileBytes()
    {
        QFile f(journal.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are built in this order: the journal's path lies in dir, and the recorder takes the
    // journal. Destruction runs in reverse, so the directory goes last.
    QTemporaryDir dir;
    WriteJournal journal;
    JournalRecorder recorder;
};

} // namespace

TEST_F(Recorder, ReadsAreNoEntriesAndEachWriteIsOne)
{
    connectAndRead();
    EXPECT_TRUE(entries().isEmpty());

    // Copied before the write, because slotChange needs the slot's old content for the left side
    // of the arrow.
    const DeviceRemote before = session.knownImage().GetRemote(7);
    ASSERT_TRUE(session.writeRemote(7, DeviceRemote{0x40000123, 9, 0x0021, false}));
    ASSERT_TRUE(settled());
    QList<JournalEntry> all = entries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].kind, Kind::Remotes);
    EXPECT_EQ(all[0].outcome, Outcome::Completed);
    EXPECT_EQ(all[0].written,
              JournalRecorder::slotChange(7, before, DeviceRemote{0x40000123, 9, 0x0021, false}));
    // 0x123 is 256 + 32 + 3 = 291; the 0x40000000 bit is left out of the printed number.
    EXPECT_TRUE(all[0].written.endsWith(QStringLiteral("-> (M) 291")));
    EXPECT_EQ(all[0].identifier, QStringLiteral("Brama"));
    EXPECT_EQ(all[0].file, QStringLiteral("/a.qel"));
    EXPECT_FALSE(all[0].receiver.isEmpty());

    ReceiverImage next = session.knownImage();
    next.PutRemote(3, 1911, 0, 0, false);
    ASSERT_TRUE(session.startWriteAll(next));
    ASSERT_TRUE(reaches(State::Ready));
    all = entries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].kind, Kind::Whole);
    EXPECT_EQ(all[0].outcome, Outcome::Completed);
    // Slots are printed from one, so index 3 reads as slot 4.
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("slot 4: "))) << qPrintable(all[0].written);
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("-> 1911")));

    ASSERT_TRUE(session.resetReceiver());
    ASSERT_TRUE(reaches(State::Ready));
    EXPECT_EQ(entries().first().kind, Kind::Reset);
}

TEST_F(Recorder, AWholeWriteCutShortSaysSo)
{
    connectAndRead();
    ASSERT_TRUE(session.startWriteAll(ReceiverImage()));
    // Waiting for 10 percent makes sure that part of the image has gone out before the cancel.
    ASSERT_TRUE(runUntil([&] { return session.transferPercent() >= 10; }));
    session.cancelOperation();
    ASSERT_TRUE(reaches(State::Ready));
    const QList<JournalEntry> all = entries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].kind, Kind::Whole);
    EXPECT_EQ(all[0].outcome, Outcome::CutShort);
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("% sent")));
}

TEST_F(Recorder, SecurityChangesAreNamedWithoutThePin)
{
    connectAndRead();
    ReceiverImage secured = session.knownImage();
    secured.SetPinRequired(true);
    ASSERT_TRUE(secured.SetPinText(QStringLiteral("73519")));
    // Toggled rather than set, so the lock differs whatever the random memory held.
    secured.SetGlobalCopyLock(!secured.GlobalCopyLock());
    session.setPin(QStringLiteral("73519"));
    ASSERT_TRUE(session.writeSettingsBlock(secured));
    ASSERT_TRUE(reaches(State::Ready));
    const QList<JournalEntry> all = entries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].kind, Kind::Security);
    EXPECT_EQ(all[0].outcome, Outcome::Completed);
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("PIN required: off -> on")))
        << qPrintable(all[0].written);
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("PIN changed")));
    EXPECT_TRUE(all[0].written.contains(QStringLiteral("global copy lock")));
    // Searches the raw file rather than one field, so the digits would be found wherever they were
    // written.
    EXPECT_FALSE(fileBytes().contains("73519"));
}

TEST(JournalRecorderChanges, NamesSlotsChannelsAndLocks)
{
    ReceiverImage a;
    ReceiverImage b = a;
    EXPECT_EQ(JournalRecorder::changes(a, b), QString());
    for (int s = 0; s < 60; ++s)
        b.PutRemote(s, std::uint32_t(1000 + s), 0, 0x1111, false);
    b.SetChannelTime(2, 77);
    b.SetAdminCopyLock(true);
    // The limit of 3 applies to slots only: 60 changed less 3 named leaves 57 more, while channels
    // and locks still follow. Channel index 2 is printed as 3.
    const QString text = JournalRecorder::changes(a, b, 3);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("slot 1: (empty) -> 1000; slot 2: (empty) -> 1001; slot 3: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("and 57 more slots; channels 3; admin copy lock: off -> on")))
        << qPrintable(text);
}
