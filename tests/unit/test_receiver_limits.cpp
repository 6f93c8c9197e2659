// What the receiver accepts, as the window, the command line and the
// history's replay all check it.
#include <gtest/gtest.h>

#include "core/edit/ReceiverLimits.h"
#include "core/sheet/SecuritySettings.h"

using ReceiverLimits::PinProblem;

TEST(ReceiverLimits, APinIsFiveDigits)
{
    const struct
    {
        const char* text;
        bool pin;
    } cases[] = {{"12345", true},  {"00000", true}, {"1234", false},  {"123456", false},
                 {"12a45", false}, {"", false},     {" 1234", false}, {"１２３４５", false}};
    // The last row holds full-width digits of three UTF-8 bytes each; read as Latin-1 it would
    // become 15 characters and fail on length alone, not because only ASCII digits count.
    for (const auto& c : cases)
        EXPECT_EQ(ReceiverLimits::isPin(QString::fromUtf8(c.text)), c.pin) << c.text;
}

TEST(ReceiverLimits, ANewPinIsCheckedInTheDialogsOrder)
{
    // The repeat matches in the first three rows, so the PIN itself is refused there. "abcde" has
    // the right length but no digits, and gives AllZeros just as "00000" does.
    const struct
    {
        const char* pin;
        const char* repeat;
        PinProblem problem;
    } cases[] = {{"1234", "1234", PinProblem::TooShort},
                 {"00000", "00000", PinProblem::AllZeros},
                 {"abcde", "abcde", PinProblem::AllZeros},
                 {"13579", "13578", PinProblem::Mismatch},
                 {"13579", "13579", PinProblem::None}};
    for (const auto& c : cases)
        EXPECT_EQ(ReceiverLimits::checkNewPin(QString::fromLatin1(c.pin), QString::fromLatin1(c.repeat)),
                  c.problem)
            << c.pin;
}

TEST(ReceiverLimits, OnlyOneCopyLockIsOn)
{
    SecuritySettings s;
    ReceiverLimits::switchLock(true, s.globalCopyLock, s.adminCopyLock);
    EXPECT_TRUE(s.globalCopyLock && !s.adminCopyLock);
    // The global lock is still on from the call above, so this shows that turning one lock on
    // clears the one passed last.
    ReceiverLimits::switchLock(true, s.adminCopyLock, s.globalCopyLock);
    EXPECT_TRUE(s.adminCopyLock && !s.globalCopyLock);
    // Switching one off leaves the other as it is.
    ReceiverLimits::switchLock(false, s.globalCopyLock, s.adminCopyLock);
    EXPECT_TRUE(s.adminCopyLock && !s.globalCopyLock);
}

TEST(ReceiverLimits, TheAdministrativeLockNeedsFirmware27)
{
    // A default-constructed version counts as too old.
    EXPECT_FALSE(ReceiverLimits::adminLockSupported(FirmwareVersion{}));
    EXPECT_FALSE(ReceiverLimits::adminLockSupported(FirmwareVersion{2, 6}));
    EXPECT_TRUE(ReceiverLimits::adminLockSupported(FirmwareVersion{2, 7}));
    // The major number decides first: 3.0 passes although its minor 0 is below 7.
    EXPECT_TRUE(ReceiverLimits::adminLockSupported(FirmwareVersion{3, 0}));
}
