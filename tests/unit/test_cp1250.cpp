// CP1250 text: our table against Qt's ICU codec, and '?' for what CP1250 cannot hold.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/shell/Cp1250.h"

namespace {

// Qt for Windows is built without ICU: there is no second table to compare with.
#ifndef Q_OS_WIN
TEST(Cp1250, DecodesEveryByteAsIcuDoes)
{
    QStringDecoder icu("windows-1250");
    ASSERT_TRUE(icu.isValid());
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        const QString ours = Cp1250::decode(std::string_view(&byte, 1));
        const QString theirs = icu.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(ours, theirs) << "byte 0x" << std::hex << b;
        EXPECT_EQ(Cp1250::encode(ours), QByteArray(1, byte)) << "byte 0x" << std::hex << b;
    }
    const char nul[] = {'a', '\0', 'b'};
    EXPECT_EQ(Cp1250::decode(std::string_view(nul, 3)), QStringLiteral("a")); // a text ends at its NUL
}

// Every BMP character: where ICU maps it to one byte that maps back to it,
// we give that byte; every other character becomes '?', never another letter.
TEST(Cp1250, EncodesEveryCharacterAsIcuOrAsQuestionMark)
{
    QStringEncoder icu("windows-1250");
    QStringDecoder back("windows-1250");
    ASSERT_TRUE(icu.isValid());
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QChar c(static_cast<char16_t>(u));
        const QString text(c);
        const QByteArray theirs = icu.encode(text);
        const bool roundTrips = theirs.size() == 1 && back.decode(theirs) == text;
        const QByteArray ours = Cp1250::encode(text);
        EXPECT_EQ(ours, roundTrips ? theirs : QByteArray("?")) << "U+" << std::hex << std::uint32_t(u);
        EXPECT_EQ(Cp1250::canEncode(text), roundTrips) << "U+" << std::hex << std::uint32_t(u);
    }
}
#endif

TEST(Cp1250, LimitsCountCharactersAndKeepSurrogatePairsWhole)
{
    EXPECT_EQ(Cp1250::encode(u"Zażółć gęślą jaźń"),
              QByteArray("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1"));
    EXPECT_EQ(Cp1250::encode(u"ąęś", 2), QByteArray("\xb9\xea"));
    const QString emoji = QStringLiteral("a\U0001F600b");
    EXPECT_EQ(Cp1250::encode(emoji), QByteArray("a?b"));
    EXPECT_EQ(Cp1250::encode(emoji, 2), QByteArray("a?"));
    EXPECT_FALSE(Cp1250::canEncode(emoji));
    const QString lone = QString(QChar(u'x')) + QChar(char16_t(0xD800));
    EXPECT_EQ(Cp1250::encode(lone), QByteArray("x?"));
    EXPECT_EQ(Cp1250::encode(u"abc", 0), QByteArray());
}

} // namespace
