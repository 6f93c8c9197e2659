// The language table, the language-file object and the format check.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "core/language/FormatConversions.h"
#include "core/language/LanguageFile.h"
#include "core/language/LanguageFileCheck.h"
#include "core/language/LanguageTable.h"
#include "core/shell/Cp1250.h"

namespace {

// A file of every entry's line, each "key|text", with line n replaced by
// lines[n] where given.
QByteArray fileWith(const QMap<int, QByteArray>& lines, int count = LanguageTable::Count)
{
    // Splitting on the line feed alone keeps whatever stands before it in a template line, while a
    // replacement gets its carriage return below. A count above LanguageTable::Count would index
    // past the template, and replacements numbered above count are ignored.
    const QList<QByteArray> template_ = LanguageFile().toBytes().split('\n');
    QByteArray out;
    for (int n = 1; n <= count; ++n)
        out += (lines.contains(n) ? lines[n] + '\r' : template_[n - 1]) + '\n';
    return out;
}

TEST(LanguageTable, EntriesAreWhatTheFileFormatPromises)
{
    int fixedMessages = 0;
    QSet<QByteArray> keys;
    for (const LanguageEntry& e : LanguageTable::entries()) {
        const QString text = QString::fromUtf8(e.text);
        EXPECT_TRUE(Cp1250::canEncode(text)) << e.number;
        // Only messages may hold a line break; an entry of another kind with one fails here.
        EXPECT_FALSE(text.contains(u'\n') && e.kind != EntryKind::Message) << e.number;
        EXPECT_FALSE(text.contains(u'\\')) << e.number; // no escape can write a lone backslash back
        keys.insert(LanguageTable::key(e).toLatin1());
        // The kinds added after the fixed list stay after it, where no older file reaches.
        if (e.kind == EntryKind::Placeholder || e.kind == EntryKind::Name) {
            EXPECT_TRUE(LanguageTable::isExtension(e.number)) << e.number;
        }
        // A message has to fit its capacity and hold only conversions that scan() accepts. The
        // other kinds have to name their place instead.
        if (e.kind == EntryKind::Message) {
            fixedMessages += LanguageTable::isExtension(e.number) ? 0 : 1;
            EXPECT_LE(text.size(), e.capacity) << e.number;
            EXPECT_TRUE(FormatConversions::scan(QByteArrayView(e.text)).valid) << e.number;
        } else {
            EXPECT_STRNE(e.place, "") << e.number;
        }
    }
    EXPECT_EQ(fixedMessages, 229);
    EXPECT_EQ(LanguageTable::FixedCount, 476);
    // The set drops duplicates, so a size equal to Count proves that no two entries share a key.
    EXPECT_EQ(keys.size(), LanguageTable::Count);
    EXPECT_EQ(QString::fromUtf8(LanguageTable::entry(51)->text),
              QStringLiteral("Odebrano sygnał nieznanego pilota - numer seryjny %s"));
    // Shown when a disconnect fails: it says disconnecting, not connecting.
    EXPECT_EQ(QString::fromUtf8(LanguageTable::entry(62)->text),
              QStringLiteral("Nie udało się rozłączyć z wybranym portem COM."));
    EXPECT_EQ(LanguageTable::key(*LanguageTable::entry(250)),
              QStringLiteral("250 TChoiceForm.RadioGroupChoice item 0"));
    // Entries are numbered from 1 to Count, and a number just outside that range gives null rather
    // than a neighbour.
    EXPECT_EQ(LanguageTable::entry(0), nullptr);
    EXPECT_EQ(LanguageTable::key(*LanguageTable::entry(482)),
              QStringLiteral("482 TMainForm.EditFindRemote placeholder"));
    EXPECT_EQ(LanguageTable::entry(LanguageTable::Count + 1), nullptr);
}

TEST(FormatConversions, ComparesTheArgumentsInOrder)
{
    struct Case
    {
        const char* text;
        const char* reference;
        bool same;
    };
    // Width, precision and flags may differ, %d equals %i, and %% takes no argument: "%-8.2f and
    // %%" and "%5.1f" both come down to one f. Order and number of arguments must agree. A text
    // with %n, %*i, %ld or %999s is refused, the last three even though the letter matches the
    // reference.
    const Case cases[] = {
        {"Edit %d", "Edycja %i", true},
        {"%-8.2f and %%", "%5.1f", true},
        {"%.1lf", "%5.1f", true},
        {"Channel %s", "Edycja kanału %i", false},
        {"%s %i", "%i %s", false},
        {"%i", "%i %i", false},
        {"100%", "100%%", false},
        {"%n", "%i", false},
        {"%*i", "%i", false},
        {"%ld", "%i", false},
        {"%999s", "%s", false},
        {"%5%", "", false},
        {"no conversions", "ani jednej", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatConversions::sameArguments(c.text, c.reference), c.same)
            << c.text << " / " << c.reference;
    // One letter per argument: i, c, f, then u for both %u and %x, then s. The width in %5.1f
    // leaves no trace.
    EXPECT_EQ(FormatConversions::scan("K%i P%c\t%5.1f %u %x %s").arguments, QByteArray("icfuus"));
}

TEST(LanguageFile, GeneratedFileReadsBackAsTheTable)
{
    const QByteArray bytes = LanguageFile().toBytes();
    EXPECT_EQ(bytes.count('\n'), LanguageTable::Count);
    EXPECT_TRUE(LanguageFileCheck::check(bytes).isEmpty());

    // Over texts that all differ from the table, so every line must land.
    LanguageFile other;
    QByteArray blank;
    for (int n = 1; n <= LanguageTable::Count; ++n)
        blank += "k|\n";
    // The same key on every line shows that loadBytes goes by a line's position and not by its
    // key.
    other.loadBytes(blank);
    other.loadBytes(bytes);
    // Has to be empty after the second load, whatever the blank texts of the first one left in the
    // list.
    EXPECT_TRUE(other.refusedFormats().isEmpty());
    for (const LanguageEntry& e : LanguageTable::entries())
        EXPECT_EQ(other.text(e.number), QString::fromUtf8(e.text)) << e.number;

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Polski.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    LanguageFile loaded;
    EXPECT_TRUE(loaded.load(file.fileName()));
    EXPECT_EQ(loaded.toBytes(), bytes);
    // A failed load reports false and leaves a reason in errorString().
    EXPECT_FALSE(loaded.load(dir.filePath(QStringLiteral("Missing.lng"))));
    EXPECT_FALSE(loaded.errorString().isEmpty());
}

TEST(LanguageFile, ForeignFormatKeepsItsTextOthersTakeTheirLines)
{
    LanguageFile texts;
    texts.loadBytes(fileWith({{3, "003|Channel %s"},
                              {17, "017|Remote %s detected"},
                              {92, "092|Replace channel %i? Sheet %5.1f, file %.2f"},
                              {111, "111|B%c %n\t"},
                              {31, "031|Description"},
                              {518, "518|Files scanned: %s"}}));
    EXPECT_EQ(texts.refusedFormats(), (QList<int>{3, 111, 518}));
    // message() returns Cp1250 bytes, where 0xB3 is the Polish l with stroke, while text() returns
    // a QString.
    EXPECT_STREQ(texts.message(3), "Edycja kana\xb3u %i");
    EXPECT_STREQ(texts.message(17), "Remote %s detected");
    EXPECT_EQ(texts.text(92), QStringLiteral("Replace channel %i? Sheet %5.1f, file %.2f"));
    // The whole built-in message stays: a refused line is not taken in part, so the B of the file
    // does not show up.
    EXPECT_STREQ(texts.message(111), "P%c\t");
    EXPECT_EQ(texts.text(31), QStringLiteral("Description"));
    // Entry 177 is not a message, so message() has nothing to return for it.
    EXPECT_EQ(texts.message(177), nullptr);
}

TEST(LanguageFile, ShortFileKeepsTheTextsItLacks)
{
    LanguageFile texts;
    texts.loadBytes(fileWith({{1, "001|Connecting"}, {181, "181|Load from file"}}, LanguageTable::Count));
    // An older, shorter file on top: only its 176 message lines, the last without a line feed.
    QByteArray older = fileWith({{1, "001|Connecting to ORV"}, {176, "176|\\r\\nFile name: "}}, 176);
    older.chop(2);
    texts.loadBytes(older);
    EXPECT_EQ(texts.linesRead(), 176);
    EXPECT_EQ(texts.text(1), QStringLiteral("Connecting to ORV"));
    // The file holds the escapes as backslash letters; loading turns them into a real carriage
    // return and line feed.
    EXPECT_EQ(texts.text(176), QStringLiteral("\r\nFile name: "));
    EXPECT_EQ(texts.text(181), QStringLiteral("Load from file"));
    // Neither load changed this text, so it is still the built-in one.
    EXPECT_EQ(texts.text(476), QStringLiteral("Przewijaj zdarzenia"));

    // Empty data counts as zero lines and leaves the texts of the earlier loads in place.
    texts.loadBytes(QByteArray());
    EXPECT_EQ(texts.linesRead(), 0);
    EXPECT_EQ(texts.text(1), QStringLiteral("Connecting to ORV"));

    // A file of the fixed list alone, as the existing translations are: the
    // texts added after it keep what they had, messages and captions alike.
    texts.loadBytes(fileWith({{477, "477|Check for updates"}, {518, "518|Files scanned: %i"}}));
    texts.loadBytes(fileWith({{1, "001|Verbinden"}}, LanguageTable::FixedCount));
    EXPECT_EQ(texts.linesRead(), LanguageTable::FixedCount);
    EXPECT_EQ(texts.text(1), QStringLiteral("Verbinden"));
    EXPECT_EQ(texts.text(477), QStringLiteral("Check for updates"));
    EXPECT_EQ(texts.text(518), QStringLiteral("Files scanned: %i"));
    // Loaded texts belong to one object: a new LanguageFile starts from the built-in table again.
    EXPECT_EQ(LanguageFile().text(477), QStringLiteral("Sprawdź aktualizacje"));
}

TEST(LanguageFileCheck, NamesEachProblemWithItsLine)
{
    QByteArray bytes = fileWith({{3, "003|Channel %s"},
                                 {30, "030|A header far too long for its cell"},
                                 {111, "111|%"},
                                 {200, "200|any length of hint is fine " + QByteArray(300, 'h')}},
                                400);
    const QList<LanguageFileCheck::Problem> problems = LanguageFileCheck::check(bytes);
    // Three faulty lines, then 476 - 400 = 76 missing lines of the fixed list, then one problem
    // for each line added after it.
    ASSERT_EQ(problems.size(), 3 + 76 + LanguageTable::Count - LanguageTable::FixedCount);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_EQ(problems[0].problem, QStringLiteral("conversions %s differ from the built-in %i"));
    EXPECT_EQ(problems[1].line, 30);
    EXPECT_EQ(problems[1].key, QStringLiteral("030 message, main window, at most 22"));
    // Only the text after the bar is counted: "A header far too long for its cell" has 34
    // characters.
    EXPECT_EQ(problems[1].problem, QStringLiteral("34 characters, more than the 22 its text can hold"));
    EXPECT_EQ(problems[2].line, 111);
    EXPECT_TRUE(problems[2].problem.startsWith(QStringLiteral("a conversion the program cannot format")));
    EXPECT_EQ(problems[3].line, 401);
    EXPECT_EQ(problems[3].problem, QStringLiteral("missing"));
    EXPECT_FALSE(problems[3].optional);
    EXPECT_EQ(problems[78].line, 476);
    EXPECT_EQ(problems.last().line, LanguageTable::Count);
    EXPECT_EQ(problems.last().problem, QStringLiteral("missing (optional)"));
    EXPECT_TRUE(problems.last().optional);
}

// Only the lines of the fixed list are required; a file that ends anywhere
// after it lacks nothing the older files had.
TEST(LanguageFileCheck, LinesAfterTheFixedListAreOptional)
{
    constexpr int Fixed = LanguageTable::FixedCount;
    constexpr int Added = LanguageTable::Count - LanguageTable::FixedCount;
    // Each row gives the lines present and the problems expected. With Fixed - 1 lines one
    // required line is missing along with all the added ones; with Fixed + 1 only Added - 1
    // optional ones are.
    const struct
    {
        int lines;
        int required;
        int optional;
    } cases[] = {
        {LanguageTable::Count, 0, 0}, {Fixed + 1, 0, Added - 1}, {Fixed, 0, Added},
        {Fixed - 1, 1, Added},        {0, Fixed, Added},
    };
    for (const auto& c : cases) {
        int required = 0;
        int optional = 0;
        // The lines present are unchanged template lines, so every problem counted here comes from
        // a missing line.
        for (const LanguageFileCheck::Problem& p : LanguageFileCheck::check(fileWith({}, c.lines))) {
            EXPECT_EQ(p.optional, LanguageTable::isExtension(p.line)) << c.lines << ": " << p.line;
            ++(p.optional ? optional : required);
        }
        EXPECT_EQ(required, c.required) << c.lines;
        EXPECT_EQ(optional, c.optional) << c.lines;
    }
}

} // namespace
