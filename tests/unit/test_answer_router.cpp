// Each answer kind reaches exactly its own signal, with its fields.
#include <gtest/gtest.h>

#include <QString>

#include "core/link/AnswerFrame.h"
#include "core/link/AnswerRouter.h"
#include "core/sheet/LittleEndian.h"

namespace {

// Sets just the two mark bytes and the command; the test fills in the payload from byte 3 on where
// a kind carries one.
AnswerFrame frame(char command)
{
    AnswerFrame f;
    f.bytes[0] = 'O';
    f.bytes[1] = 'V';
    f.bytes[2] = static_cast<std::uint8_t>(command);
    return f;
}

// Every signal of the router as one line of text.
QStringList routed(const AnswerFrame& f)
{
    AnswerRouter router;
    QStringList seen;
    QObject::connect(&router, &AnswerRouter::knownRemote,
                     [&](std::uint32_t w, std::uint16_t n, int b, int s) {
                         seen << QStringLiteral("T %1 %2 %3 %4").arg(w).arg(n).arg(b).arg(s);
                     });
    QObject::connect(&router, &AnswerRouter::unknownRemote, [&](std::uint32_t w, std::uint16_t n, int b) {
        seen << QStringLiteral("N %1 %2 %3").arg(w).arg(n).arg(b);
    });
    QObject::connect(&router, &AnswerRouter::versionAnswer, [&](int major, int minor, bool multi) {
        seen << QStringLiteral("V %1.%2 %3").arg(major).arg(minor).arg(multi);
    });
    QObject::connect(&router, &AnswerRouter::blockAnswer, [&] { seen << QStringLiteral("E"); });
    QObject::connect(&router, &AnswerRouter::remoteRead, [&] { seen << QStringLiteral("L"); });
    QObject::connect(&router, &AnswerRouter::writeAccepted, [&] { seen << QStringLiteral("Y"); });
    QObject::connect(&router, &AnswerRouter::resetDone, [&] { seen << QStringLiteral("R"); });
    QObject::connect(&router, &AnswerRouter::otherAnswer,
                     [&](char c) { seen << QStringLiteral("other %1").arg(QChar::fromLatin1(c)); });
    // The slots run inside route() itself, with no event loop, so the list is complete on return.
    // That is why each signal must be connected before this call.
    router.route(f);
    return seen;
}

} // namespace

TEST(AnswerRouter, EachKindHasItsSignal)
{
    // Multi-byte fields are little-endian: the serial word at bytes 3 to 6, a 16-bit value at 7,
    // one byte at 9 and, in T alone, another 16-bit value at 10. 703 is 0x2BF, so a router that
    // took only its low byte would report 191.
    AnswerFrame t = frame('T');
    LittleEndian::put32(t.bytes.data() + 3, 0x40000123u);
    LittleEndian::put16(t.bytes.data() + 7, 77);
    t.bytes[9] = 3;
    LittleEndian::put16(t.bytes.data() + 10, 703);
    AnswerFrame n = frame('N');
    LittleEndian::put32(n.bytes.data() + 3, 999);
    LittleEndian::put16(n.bytes.data() + 7, 5);
    n.bytes[9] = 1;
    AnswerFrame v = frame('V');
    // The version is packed in one byte, major in the high four bits and minor in the low four:
    // 0x27 is 2.7.
    v.bytes[3] = 0x27;
    AnswerFrame q = frame('Q');
    // Q shares the version signal with V but sets the multi flag. 0x3F gives 3.15, the minor being
    // a number up to 15 and not a decimal digit.
    q.bytes[3] = 0x3F;

    const struct
    {
        AnswerFrame f;
        const char* expected;
    } cases[] = {
        {t, "T 1073742115 77 3 703"},
        {n, "N 999 5 1"},
        {v, "V 2.7 0"},
        {q, "V 3.15 1"},
        {frame('E'), "E"},
        {frame('L'), "L"},
        {frame('Y'), "Y"},
        {frame('R'), "R"},
        {frame('A'), "other A"},
        {frame('B'), "other B"},
    };
    // The whole list is compared, so a second signal fired for the same frame fails the case just
    // as a missing one does.
    for (const auto& c : cases)
        EXPECT_EQ(routed(c.f), QStringList{QString::fromLatin1(c.expected)}) << c.expected;
}
