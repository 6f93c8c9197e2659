// Merging the chosen file into the sheet: what is taken silently, what is
// asked, how the answers carry, and the merge as an edit of the document.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/edit/SheetEdits.h"
#include "core/search/SheetMerge.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SheetDocument.h"

namespace {

using A = ReplaceAnswer;

// Answers the questions from a script; a question beyond it fails the test.
struct ScriptedAsker
{
    std::deque<ReplaceAnswer> answers;
    QStringList questions;
    QStringList warnings;

    MergeAsker asker()
    {
        return {[this](const QString& q) {
                    questions << q;
                    if (answers.empty()) {
                        ADD_FAILURE() << "unexpected question: " << q.toStdString();
                        return A::No;
                    }
                    const ReplaceAnswer a = answers.front();
                    answers.pop_front();
                    return a;
                },
                [this](const QString& w) { warnings << w; }};
    }
};

RemoteRecord remote(std::uint32_t serial, std::uint16_t counter = 0, const char16_t* description = u"")
{
    RemoteRecord r;
    r.SerialWord = serial;
    r.Counter = counter;
    r.ButtonChannels = {1, 2, 4, 8};
    r.CopyLock = 0;
    r.Description.assign(QStringView(description));
    return r;
}

std::unique_ptr<SettingsSheet> sheetWith(std::initializer_list<std::pair<int, RemoteRecord>> remotes)
{
    auto s = std::make_unique<SettingsSheet>();
    for (const auto& [slot, r] : remotes)
        s->Remotes[std::size_t(slot)] = r;
    return s;
}

QString channelsQuestion(int n, const char* sheet, const char* file)
{
    return QStringLiteral("Czy chcesz zastąpić nastawy kanału w arkuszu %1 nowymi nastawami z pliku?\n"
                          "Arkusz:\n  Czas: %2\nPlik:\n  Czas: %3")
        .arg(n)
        .arg(QLatin1String(sheet), QLatin1String(file));
}

} // namespace

// What matches comes over without a question: the description back, the
// sheet's counter kept; an equal channel time brings the whole channel.
TEST(SearchMerge, MatchingItemsAreTakenSilently)
{
    auto sheet = sheetWith({{0, remote(5, 10)}, {3, remote(6, 11)}});
    auto file = sheetWith({{0, remote(5, 3, u"Pilot Jana")}, {3, remote(6, 11, u"Pilot Ewy")}});
    file->Channels[1].Description.assign(u"Brama");
    file->Channels[1].DoublePress = 1;
    ScriptedAsker script;
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    EXPECT_TRUE(script.questions.isEmpty());
    EXPECT_EQ(sheet->Remotes[0].Description.toString(), QStringLiteral("Pilot Jana"));
    EXPECT_EQ(sheet->Remotes[0].Counter, 10);
    EXPECT_EQ(sheet->Remotes[3].Description.toString(), QStringLiteral("Pilot Ewy"));
    EXPECT_TRUE(sheet->Channels[1] == file->Channels[1]);
}

// "Tak, wszystkie" at a channel replaces the remaining differing channels
// without asking; the remotes are asked about again.
TEST(SearchMerge, YesAllAtAChannelDoesNotCarryOverToTheRemotes)
{
    auto sheet = sheetWith({{0, remote(5)}, {1, remote(6)}});
    auto file = sheetWith({{0, remote(7)}, {1, remote(8)}});
    file->Channels[0].Time = 10;
    file->Channels[1].Time = 205;
    file->Channels[3].Time = 0;
    ScriptedAsker script;
    script.answers = {A::YesAll, A::No, A::Yes};
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    ASSERT_EQ(script.questions.size(), 3);
    EXPECT_EQ(script.questions[0], channelsQuestion(1, "  0.5", "  1.0"));
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(sheet->Channels[std::size_t(c)] == file->Channels[std::size_t(c)]) << c;
    EXPECT_EQ(sheet->Remotes[0].SerialWord, 5u);
    EXPECT_EQ(sheet->Remotes[1].SerialWord, 8u);
}

TEST(SearchMerge, RemoteQuestionShowsBothRemotes)
{
    RemoteRecord mine = remote(0xC0000005u); // negative in signed decimal
    mine.CopyLock = 1;
    mine.ButtonChannels = {5, 0, 15, 2};
    RemoteRecord theirs = remote(1234567);
    auto sheet = sheetWith({{2, mine}});
    auto file = sheetWith({{2, theirs}});
    ScriptedAsker script;
    script.answers = {A::No};
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    ASSERT_EQ(script.questions.size(), 1);
    EXPECT_EQ(script.questions[0],
              QStringLiteral("Czy chcesz zastąpić nastawy pilota w arkuszu 3 nowymi nastawami z pliku?\n"
                             "Arkusz:\n"
                             "  Nr seryjny pilota:   -1073741819\n"
                             "  Blokada kopiowania:   Tak\n"
                             "  Przycisk 1:   K1 K3 \n"
                             "  Przycisk 2:   \n"
                             "  Przycisk 3:   K1 K2 K3 K4 \n"
                             "  Przycisk 4:   K2 \n"
                             "Plik:\n"
                             "  Nr seryjny pilota:   1234567\n"
                             "  Blokada kopiowania:   Nie\n"
                             "  Przycisk 1:   K1 \n"
                             "  Przycisk 2:   K2 \n"
                             "  Przycisk 3:   K3 \n"
                             "  Przycisk 4:   K4 "));
    EXPECT_TRUE(sheet->Remotes[2] == mine);
}

// Each answer in turn: Yes replaces (the sheet's counter stays), a closed
// question replaces nothing and the next one is asked, "Nie, wszystkie"
// asks nothing more while what matches is still taken. The answer is
// fresh for the remotes after the channels'.
TEST(SearchMerge, AnswersReplaceSkipOrSayNoToTheRest)
{
    auto sheet =
        sheetWith({{0, remote(1, 40)}, {1, remote(2)}, {2, remote(3)}, {3, remote(4)}, {5, remote(6)}});
    auto file = sheetWith({{0, remote(11, 0, u"nowy")},
                           {1, remote(12)},
                           {2, remote(13)},
                           {3, remote(14)},
                           {4, remote(4)},
                           {5, remote(6, 0, u"wraca")}});
    file->Channels[0].Time = 1;
    file->Channels[2].Time = 3;                          // not asked: no to the rest
    file->Channels[3].Description.assign(u"przychodzi"); // equal time: taken
    ScriptedAsker script;
    script.answers = {A::NoAll, A::Yes, A::Closed, A::NoAll};
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    EXPECT_EQ(script.questions.size(), 4);
    EXPECT_EQ(sheet->Channels[0].Time, 5);
    EXPECT_EQ(sheet->Channels[2].Time, 5);
    EXPECT_EQ(sheet->Channels[3].Description.toString(), QStringLiteral("przychodzi"));
    EXPECT_EQ(sheet->Remotes[0].SerialWord, 11u);
    EXPECT_EQ(sheet->Remotes[0].Counter, 40);
    EXPECT_EQ(sheet->Remotes[0].Description.toString(), QStringLiteral("nowy"));
    EXPECT_EQ(sheet->Remotes[1].SerialWord, 2u);
    EXPECT_EQ(sheet->Remotes[2].SerialWord, 3u);
    EXPECT_EQ(sheet->Remotes[3].SerialWord, 4u);
    // Neither asked nor warned of (its serial is in slot 4), and the match after it comes back.
    EXPECT_TRUE(script.warnings.isEmpty());
    EXPECT_TRUE(sheet->Remotes[4].isEmpty());
    EXPECT_EQ(sheet->Remotes[5].Description.toString(), QStringLiteral("wraca"));
}

// A remote of the file already in an earlier slot of the sheet (as merged
// so far) is skipped with a warning counting positions from 1.
TEST(SearchMerge, RemoteAlreadyInTheSheetIsSkippedWithAWarning)
{
    auto sheet = sheetWith({{0, remote(7)}, {1, remote(20)}, {3, remote(9)}, {5, remote(30)}});
    auto file = sheetWith({{1, remote(21)}, {3, remote(7)}, {5, remote(21)}});
    file->Remotes[0] = sheet->Remotes[0];
    ScriptedAsker script;
    script.answers = {A::Yes};
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    EXPECT_EQ(script.questions.size(), 1); // slot 2 only
    EXPECT_EQ(script.warnings,
              QStringList({QStringLiteral("Pomijam pozycję 4, z pliku ponieważ zawiera ona pilota, "
                                          "który jest już w arkuszu"),
                           QStringLiteral("Pomijam pozycję 6, z pliku ponieważ zawiera ona pilota, "
                                          "który jest już w arkuszu")}));
    EXPECT_EQ(sheet->Remotes[1].SerialWord, 21u);
    EXPECT_EQ(sheet->Remotes[3].SerialWord, 9u);
    EXPECT_EQ(sheet->Remotes[5].SerialWord, 30u);
}

// A slot empty in the file but used in the sheet is asked about like any
// other difference, never taken for a duplicate of an earlier empty slot;
// Yes empties it.
TEST(SearchMerge, EmptySlotOfTheFileIsAskedAbout)
{
    auto sheet = sheetWith({{4, remote(11, 7, u"stary")}, {6, remote(12)}});
    auto file = sheetWith({});
    ScriptedAsker script;
    script.answers = {A::Yes, A::No};
    MergeSheet(*sheet, *file, QelRecordsHeld::whole(), script.asker());
    EXPECT_EQ(script.questions.size(), 2);
    EXPECT_TRUE(script.warnings.isEmpty());
    EXPECT_TRUE(sheet->Remotes[4] == file->Remotes[4]);
    EXPECT_EQ(sheet->Remotes[6].SerialWord, 12u);
}

class SearchMergeFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto s = sheetWith({{0, remote(5, 90)}, {2, remote(6, 91)}});
        m_document.changeWhole([&s](SettingsSheet& sheet) { sheet = *s; });
        m_file = sheetWith({{0, remote(5, 3, u"Pilot Jana")}, {2, remote(6, 4, u"Pilot Ewy")}});
        m_file->Identifier.assign(u"Osiedle");
    }

    SheetDocument m_document;
    SheetEdits m_edits{m_document};
    std::unique_ptr<SettingsSheet> m_file;
};

// After a whole read (not saved to disk, saved to the receiver), a merge
// that brings only descriptions leaves the change state as it was and the
// receiver with nothing to do; one step of kind 16 records the result.
TEST_F(SearchMergeFile, BringsDescriptionsAndRecordsOneStep)
{
    m_document.setChangeState(false, true);
    const int steps = m_document.history().count();
    ScriptedAsker script;
    const ReceiverNeed need = m_edits.mergeFile(QStringLiteral("/dane/osiedle.qel"), *m_file,
                                                QelRecordsHeld::whole(), script.asker());
    EXPECT_TRUE(need.isEmpty());
    EXPECT_TRUE(need.askFirst);
    EXPECT_FALSE(m_document.savedToDisk());
    EXPECT_TRUE(m_document.savedToReceiver());
    EXPECT_EQ(m_document.remote(0).Description.toString(), QStringLiteral("Pilot Jana"));
    EXPECT_EQ(m_document.remote(0).Counter, 90);
    EXPECT_EQ(m_document.identifier(), QStringLiteral("Osiedle"));
    EXPECT_EQ(m_document.fileName(), QStringLiteral("/dane/osiedle.qel"));
    ASSERT_EQ(m_document.history().count(), steps + 1);
    EXPECT_EQ(m_document.history().KindAt(m_document.history().top()), HistoryKind::DescriptionSearch);
    const SheetSnapshot recorded = m_document.history().stateAt(m_document.history().top()).sheet;
    EXPECT_TRUE(recorded == m_document.snapshot());
}

// Saved to disk stays true only when the sheet now holds just what the
// file does; otherwise closing must not lose the merge under the file's name.
TEST_F(SearchMergeFile, SavedToDiskOnlyWhenTheSheetHoldsTheFile)
{
    m_file->Remotes[0].Counter = 90;
    m_file->Remotes[2].Counter = 91;
    m_document.setChangeState(true, true);
    ScriptedAsker script;
    m_edits.mergeFile(QStringLiteral("/a.qel"), *m_file, QelRecordsHeld::whole(), script.asker());
    EXPECT_TRUE(m_document.savedToDisk());

    m_file->Remotes[4] = remote(44);
    script.answers = {A::No};
    const ReceiverNeed need =
        m_edits.mergeFile(QStringLiteral("/b.qel"), *m_file, QelRecordsHeld::whole(), script.asker());
    EXPECT_FALSE(m_document.savedToDisk());
    EXPECT_TRUE(m_document.savedToReceiver());
    EXPECT_TRUE(need.isEmpty());

    script.answers = {A::Yes};
    const ReceiverNeed taken =
        m_edits.mergeFile(QStringLiteral("/b.qel"), *m_file, QelRecordsHeld::whole(), script.asker());
    EXPECT_EQ(taken.slots, QList<int>({4}));
}

// What the file did not hold is never merged: read from a file cut after its
// first two remote entries, the channels (which would "match" at the default
// time) and the later slots stay the sheet's and nothing is asked; a remote
// whose description record is missing comes over with the sheet's description.
TEST(SearchMerge, NothingTheFileLacksIsMerged)
{
    auto sheet =
        sheetWith({{0, remote(5, 1, u"Pilot Jana")}, {1, remote(6)}, {2, remote(7, 0, u"Pilot Ewy")}});
    sheet->Channels[0].Description.assign(u"Brama");
    auto written = sheetWith({{0, remote(5, 9, u"inny opis")}, {1, remote(8)}});
    const QByteArray whole = QelFileWriter::toBytes(*written);
    const qsizetype twoRemotes = 6 + 2 * 33;
    auto file = std::make_unique<SettingsSheet>();
    QelFileReader reader;
    ASSERT_TRUE(reader.readData(whole.left(twoRemotes), QStringLiteral("cut.qel"), *file));
    EXPECT_EQ(reader.held().remotes, 2u);
    EXPECT_EQ(reader.held().channels, 0u);

    const auto before = std::make_unique<SettingsSheet>(*sheet);
    ScriptedAsker script;
    script.answers = {A::YesAll};
    MergeSheet(*sheet, *file, reader.held(), script.asker());
    EXPECT_EQ(script.questions.size(), 1); // slot 2 only
    EXPECT_TRUE(sheet->Channels == before->Channels);
    EXPECT_EQ(sheet->Remotes[0].Description.toString(), QStringLiteral("Pilot Jana"));
    EXPECT_EQ(sheet->Remotes[1].SerialWord, 8u);
    for (std::size_t s = 2; s < 704; ++s)
        ASSERT_TRUE(sheet->Remotes[s] == before->Remotes[s]) << s;
}
