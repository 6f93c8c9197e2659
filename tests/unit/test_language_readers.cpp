// The language file's two line readers, byte for byte.
#include <gtest/gtest.h>

#include <QList>

#include <cstring>

#include "core/language/LanguageLineReader.h"

namespace {

// capacity counts the characters stored without the closing zero, so the buffer needs one byte
// more. name becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores.
struct MessageCase
{
    const char* name;
    QByteArray line;
    qsizetype capacity;
    QByteArray expected;
};

class MessageLine : public testing::TestWithParam<MessageCase>
{
};

TEST_P(MessageLine, StoresWhatTheLineSays)
{
    const MessageCase& c = GetParam();
    char buffer[64];
    // Filled with x so that the closing zero can come only from the reader; 64 bytes leave room
    // for the largest capacity used, 40, and the zero.
    std::memset(buffer, 'x', sizeof buffer);
    LanguageLineReader reader(c.line);
    ASSERT_TRUE(reader.ReadMessageLine(buffer, c.capacity));
    EXPECT_EQ(QByteArray(buffer), c.expected);
    EXPECT_TRUE(reader.atEnd());
}

// The source doubles each backslash: "k|a\\\\\\\\x" is a, four backslashes and x. Two backslashes
// make one, which joins the next, so the run shrinks to one; with x that is an unknown escape and
// both go, leaving "a". Capacity counts only the text after the bar: the ten-character key with
// capacity 3 still gives "ab".
INSTANTIATE_TEST_SUITE_P(Cases, MessageLine,
                         testing::Values(MessageCase{"KeyAndBar", "017 key|Tekst\n", 40, "Tekst"},
                                         MessageCase{"NoBar", "Tekst\n", 40, "Tekst"},
                                         MessageCase{"TwoBars", "key|a|b\n", 40, "a|b"},
                                         MessageCase{"NewLineAndTab", "k|a\\nb\\tc\n", 40, "a\nb\tc"},
                                         MessageCase{"AllEscapeLetters", "k|\\a\\b\\f\\r\\v\n", 40,
                                                     "\a\b\f\r\v"},
                                         MessageCase{"UnknownEscapeDropsBoth", "k|a\\qb\n", 40, "ab"},
                                         MessageCase{"DoubleBackslashAtTheEnd", "k|a\\\\\n", 40, "a\\"},
                                         // The stored backslash starts an escape with what follows.
                                         MessageCase{"DoubleBackslashThenLetter", "k|a\\\\b\n", 40, "a\b"},
                                         // The stored backslash starts an escape with what follows.
                                         MessageCase{"RunOfBackslashes", "k|a\\\\\\\\\\b\n", 40, "a\b"},
                                         MessageCase{"RunThenLetter", "k|a\\\\\\\\x\n", 40, "a"},
                                         MessageCase{"CutAtCapacity", "k|abcdefgh\n", 5, "abcde"},
                                         // The escape's letter comes after the capacity and is dropped.
                                         MessageCase{"BackslashAtCapacity", "k|abcd\\n\n", 5, "abcd\\"},
                                         MessageCase{"KeyLongerThanCapacity", "a long key|ab\n", 3, "ab"},
                                         MessageCase{"CrLf", "k|ab\r\n", 40, "ab"},
                                         MessageCase{"NoFinalLineFeed", "k|ab", 40, "ab"},
                                         MessageCase{"EmptyAfterBar", "k|\n", 40, ""},
                                         MessageCase{"CpBytesAsRead", "k|\xb9\xea\n", 40, "\xb9\xea"}),
                         [](const testing::TestParamInfo<MessageCase>& p) { return p.param.name; });

TEST(MessageLineFile, EndOfFileKeepsTheBufferAndCrDropsTheNextByte)
{
    char buffer[16] = "old";
    // The '\r' ends the line and takes the next byte with it, here X, as it would the '\n' of a CR
    // LF pair; the second line is therefore "two".
    const QByteArray bytes("k|one\rXtwo\n");
    LanguageLineReader reader(bytes);
    // Starting at -1 shows that the reader itself writes the 0 for a line that fits; "two" with
    // capacity 2 then loses one character.
    qsizetype cut = -1;
    ASSERT_TRUE(reader.ReadMessageLine(buffer, 10, &cut));
    EXPECT_STREQ(buffer, "one");
    EXPECT_EQ(cut, 0);
    ASSERT_TRUE(reader.ReadMessageLine(buffer, 2, &cut));
    EXPECT_STREQ(buffer, "tw");
    EXPECT_EQ(cut, 1);
    std::strcpy(buffer, "kept");
    EXPECT_FALSE(reader.ReadMessageLine(buffer, 10));
    EXPECT_STREQ(buffer, "kept");
}

TEST(TextLine, KeyBarsLineEndsAndTheEnd)
{
    // ReadTextLine takes no capacity, so 5000 characters must come back whole.
    const QByteArray longText(5000, 'w');
    const QByteArray bytes = "a|Zapis\nNoBar\r\nk|x|y\rZk|\n" + longText + "\nk|last";
    LanguageLineReader reader(bytes);
    const QList<QByteArray> expected = {"Zapis", "NoBar", "x|y", "", longText, "last"};
    QByteArray text;
    for (const QByteArray& e : expected) {
        ASSERT_TRUE(reader.ReadTextLine(text));
        EXPECT_EQ(text, e);
    }
    // At the end the text is cleared, while a message buffer keeps what it had.
    EXPECT_FALSE(reader.ReadTextLine(text));
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
