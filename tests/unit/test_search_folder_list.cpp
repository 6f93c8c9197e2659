// The search's folder list (an entry never lies below another, and paths
// compare as the file system names them) and how a score is shown.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/search/FolderList.h"
#include "core/search/ScoreText.h"

namespace {

using Outcome = FolderList::Outcome;

// The listed paths are added first, then path; the remaining fields are what that last add must
// return and leave behind.
struct AddCase
{
    const char* name;
    // None of these may repeat or lie below another, in whichever order, because the test demands
    // a plain Added for each of them.
    QStringList listed;
    QString path;
    Outcome outcome;
    // The entry that already covers path, for AlreadyListed and BelowListed; empty for the other
    // outcomes.
    QString folder;
    QStringList removed;
    // The whole list in order. A new path goes to the end, even when it replaces an entry that
    // stood first: adding Dane to Stare and /tmp/x leaves /tmp/x, Dane.
    QStringList after;
};

const QString Dane = QStringLiteral("/home/ala/Dane");
const QString Stare = QStringLiteral("/home/ala/Dane/Stare");
// Starts with the same characters as Dane but is its sibling, so comparing bare prefixes would
// wrongly nest the two.
const QString Dane2 = QStringLiteral("/home/ala/Dane2");

class FolderListAdd : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(FolderListAdd, KeepsNoEntryBelowAnother)
{
    const AddCase& c = GetParam();
    FolderList list;
    // A failed assertion ends the case here, so the add under test does not run on a list that was
    // set up wrongly.
    for (const QString& path : c.listed)
        ASSERT_EQ(list.add(path).outcome, Outcome::Added) << qPrintable(path);

    const FolderList::AddResult result = list.add(c.path);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.folder, c.folder);
    EXPECT_EQ(result.removed, c.removed);
    EXPECT_EQ(list.paths(), c.after);
}

// Entries that end in a slash, "/" and "/home/ala/", must cover what lies below them just as Dane
// does. A check that simply appended a slash to the entry would look for "//" and miss them. Such
// an entry is also kept and returned with its slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListAdd,
    ::testing::Values(
        AddCase{"parentRemovesNested",
                {Stare, QStringLiteral("/tmp/x")},
                Dane,
                Outcome::AddedRemovedNested,
                {},
                {Stare},
                {QStringLiteral("/tmp/x"), Dane}},
        AddCase{"nestedIsRefused", {Dane}, Stare, Outcome::BelowListed, Dane, {}, {Dane}},
        AddCase{"deeplyNestedIsRefused",
                {Dane},
                Stare + QStringLiteral("/2019/plik.qel"),
                Outcome::BelowListed,
                Dane,
                {},
                {Dane}},
        AddCase{"sharedPrefixIsNotNested", {Dane}, Dane2, Outcome::Added, {}, {}, {Dane, Dane2}},
        AddCase{"sharedPrefixIsNotAParent", {Dane2}, Dane, Outcome::Added, {}, {}, {Dane2, Dane}},
        AddCase{"sameFolderTwice", {Dane}, Dane, Outcome::AlreadyListed, Dane, {}, {Dane}},
        AddCase{"rootCoversEverything",
                {Dane, Dane2},
                QStringLiteral("/"),
                Outcome::AddedRemovedNested,
                {},
                {Dane, Dane2},
                {QStringLiteral("/")}},
        AddCase{"belowTheRoot",
                {QStringLiteral("/")},
                Dane,
                Outcome::BelowListed,
                QStringLiteral("/"),
                {},
                {QStringLiteral("/")}},
        AddCase{"trailingSlashFolder",
                {QStringLiteral("/home/ala/")},
                Dane,
                Outcome::BelowListed,
                QStringLiteral("/home/ala/"),
                {},
                {QStringLiteral("/home/ala/")}},
        AddCase{"emptyPathIsIgnored", {Dane}, QString(), Outcome::Ignored, {}, {}, {Dane}}),
    [](const ::testing::TestParamInfo<AddCase>& param) { return std::string(param.param.name); });

TEST(FolderList, LetterCaseFollowsTheFileSystem)
{
    FolderList list;
    list.add(QStringLiteral("/dane"));
    const FolderList::AddResult same = list.add(QStringLiteral("/Dane"));
    // Differs from the listed names in its parent part, so it tests letter case in the nesting
    // check, where the line before tests it for equal paths. Where case counts, /DANE is a third
    // folder and nothing covers this path.
    const FolderList::AddResult below = list.add(QStringLiteral("/DANE/Stare"));
#ifdef Q_OS_WIN
    EXPECT_EQ(same.outcome, Outcome::AlreadyListed);
    EXPECT_EQ(below.outcome, Outcome::BelowListed);
    EXPECT_EQ(list.paths(), QStringList{QStringLiteral("/dane")});
#else
    EXPECT_EQ(same.outcome, Outcome::Added);
    EXPECT_EQ(below.outcome, Outcome::Added);
    EXPECT_EQ(list.paths(),
              (QStringList{QStringLiteral("/dane"), QStringLiteral("/Dane"), QStringLiteral("/DANE/Stare")}));
#endif
}

TEST(FolderList, RemoveAndClear)
{
    FolderList list;
    list.add(Dane);
    list.add(Dane2);
    // Only an exact entry can be removed: Stare is covered by Dane but is not listed itself, so
    // the call returns false and the list stays as it was.
    EXPECT_FALSE(list.remove(Stare));
    EXPECT_TRUE(list.remove(Dane));
    EXPECT_EQ(list.paths(), QStringList{Dane2});
    // Once the parent is gone, a folder below it may be listed.
    EXPECT_EQ(list.add(Stare).outcome, Outcome::Added);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

// The width of five counts the digits and the point: 5.00 has four characters and gets one leading
// space, 66.67 fits exactly, and 100.00 is longer and is not cut. The third decimal is rounded, so
// 66.666666 gives 66.67.
TEST(ScoreText, TwoDecimalsPaddedToFiveThenPerCent)
{
    EXPECT_EQ(ScoreText(100.0), QStringLiteral("100.00 %"));
    EXPECT_EQ(ScoreText(5.0), QStringLiteral(" 5.00 %"));
    EXPECT_EQ(ScoreText(0.0), QStringLiteral(" 0.00 %"));
    EXPECT_EQ(ScoreText(66.666666), QStringLiteral("66.67 %"));
}

} // namespace
