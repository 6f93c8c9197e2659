// corvald-cli receiver security, reset and write --verify against orv-sim:
// what they change in the receiver, what they refuse before writing, and
// what they print (never a PIN).
#include <gtest/gtest.h>

#include <QFile>

#include <memory>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverModel.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "support/SimProcess.h"

namespace {

// Runs the receiver commands that change protection or memory against a simulated receiver and
// checks three things: exit code, printed text and the memory the simulator holds afterwards. Most
// tests build a memory with settingsRichMemory(), start the simulator on it with startOn(), call
// security() and compare its output with state(). The lock and refusal tests are tables of cases
// that compare the whole memory image, so an unwanted change anywhere shows. Commands run in an
// environment without CORVALD_PIN, so a PIN can come only from the files a test names.
QProcessEnvironment plainEnv()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALD_PIN"));
    return env;
}

// False also when fewer bytes were written than given. The file is closed on return, so its
// content is in place before a simulator or command is started on it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A receiver whose settings block also holds channel settings, unknown flag
// bits and bytes this program does not interpret, all of which a security
// change must leave as they are.
ReceiverImage settingsRichMemory(bool globalLock, bool adminLock)
{
    ReceiverImage memory = ReceiverModel::RandomMemory(21);
    memory.SetChannelTime(2, 123);
    memory.SetChannelTransient(1, true);
    // Byte i gets 0xC0 + i, so byte 15 holds 0xCF and byte 16 holds 0xD0. Neighbours differ, and a
    // byte that is cleared or moved shows in the comparison.
    for (int i = 15; i < ReceiverImage::BlockSize; ++i)
        memory.bytes()[std::size_t(i)] = std::uint8_t(0xC0 + i);
    // Sets bits 2 and 5 of the first byte and leaves its other bits alone.
    memory.bytes()[0] |= 0x24;
    // The locks and the PIN flag are set after the random fill, so the arguments and not the seed
    // decide the state a test starts from.
    memory.SetGlobalCopyLock(globalLock);
    memory.SetAdminCopyLock(adminLock);
    memory.SetPinRequired(false);
    // All zeros counts as holding no PIN, which the requiredWithoutAnyPin case relies on.
    memory.SetPinText(QStringLiteral("00000"));
    return memory;
}

// A simulator started on the given memory (and further options).
bool startOn(SimProcess& sim, const ReceiverImage& memory, const QStringList& options = {})
{
    const QString file = sim.filePath(QStringLiteral("memory.bin"));
    // The simulator is started only if the file was written in full. Further options follow
    // --memory, so a test can add a PIN or another firmware to the same memory.
    return writeFile(file,
                     QByteArray(reinterpret_cast<const char*>(memory.bytes().data()), ReceiverImage::Size)) &&
           sim.start(QStringList{QStringLiteral("--memory"), file} + options);
}

// Builds the whole expected output, so each comparison covers all four lines and would notice an
// extra one.
QByteArray state(const char* firmware, bool pin, bool global, bool admin)
{
    return QByteArray("firmware: ") + firmware + "\npin required: " + (pin ? "yes" : "no") +
           "\nglobal lock: " + (global ? "on" : "off") + "\nadmin lock: " + (admin ? "on" : "off") + "\n";
}

// Each call is a process of its own and opens the receiver anew, so a PIN given to one call does
// not carry over to the next.
CliRun security(SimProcess& sim, const QStringList& options)
{
    return runCli(QStringList{"receiver", "security", "--port", sim.linkPath()} + options, plainEnv());
}

} // namespace

// Without options nothing is written: the state is only printed.
TEST(CliSecurity, PrintsTheStateWithoutOptions)
{
    SimProcess sim;
    const ReceiverImage memory = settingsRichMemory(true, false);
    ASSERT_TRUE(startOn(sim, memory, {"--pin", "13579", "--pin-required"}));
    // The line end is there on purpose: it must not count as part of the five digits.
    ASSERT_TRUE(writeFile(sim.filePath("pin"), "13579\n"));
    const CliRun run = security(sim, {"--pin-file", sim.filePath("pin")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // 2.7 is what the simulator reports when no --firmware option is given.
    EXPECT_EQ(run.out, state("2.7", true, true, false));
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_EQ(held.PinText(), QStringLiteral("13579"));
    EXPECT_TRUE(held.GlobalCopyLock());
    EXPECT_EQ(sim.status("awake"), 0) << "the command ends with the sign-off";
}

// A new PIN makes the receiver require it; from then on only that PIN opens it.
TEST(CliSecurity, NewPinIsRequiredFromThenOn)
{
    SimProcess sim;
    ASSERT_TRUE(startOn(sim, settingsRichMemory(false, false)));
    ASSERT_TRUE(writeFile(sim.filePath("new"), "24680\n"));
    // No --pin-file is needed yet, because this memory starts with the PIN not required.
    const CliRun set = security(sim, {"--new-pin-file", sim.filePath("new")});
    ASSERT_EQ(set.exitCode, 0) << set.err.constData();
    EXPECT_EQ(set.out, state("2.7", true, false, false));
    EXPECT_FALSE(set.out.contains("24680") || set.err.contains("24680"));

    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_EQ(held.PinText(), QStringLiteral("24680"));
    EXPECT_TRUE(held.PinRequired());

    // Without a PIN the command now fails with 3, a code of its own beside 2 for refusals and 64
    // for a wrong command line.
    EXPECT_EQ(security(sim, {}).exitCode, 3);
    const CliRun withPin = security(sim, {"--pin-file", sim.filePath("new")});
    EXPECT_EQ(withPin.exitCode, 0) << withPin.err.constData();
    EXPECT_EQ(withPin.out, state("2.7", true, false, false));
}

// Requiring the digits the receiver already holds, and no longer requiring
// them, which keeps the digits.
TEST(CliSecurity, PinRequirementUsesTheReceiversOwnDigits)
{
    SimProcess sim;
    // The receiver holds digits but does not ask for them, so the first command below gets by
    // without a PIN.
    ASSERT_TRUE(startOn(sim, settingsRichMemory(false, false), {"--pin", "13579"}));
    const CliRun on = security(sim, {"--pin-required", "yes"});
    ASSERT_EQ(on.exitCode, 0) << on.err.constData();
    EXPECT_EQ(on.out, state("2.7", true, false, false));

    ASSERT_TRUE(writeFile(sim.filePath("pin"), "13579\n"));
    // The step before made the PIN required, so even switching that off needs the PIN file.
    const CliRun off = security(sim, {"--pin-required", "no", "--pin-file", sim.filePath("pin")});
    ASSERT_EQ(off.exitCode, 0) << off.err.constData();
    EXPECT_EQ(off.out, state("2.7", false, false, false));
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_FALSE(held.PinRequired());
    // Turning the requirement off must not clear the digits, or a later --pin-required yes would
    // find no PIN to use.
    EXPECT_EQ(held.PinText(), QStringLiteral("13579"));
}

// One change of the two locks: the state before, the options given and the state expected after.
// Before and after are both spelled out because switching one lock on may switch the other off
// without naming it.
struct LockCase
{
    // Also becomes part of the test's name, where googletest allows only letters, digits and
    // underscores.
    const char* name;
    bool globalBefore;
    bool adminBefore;
    QStringList options;
    bool globalAfter;
    bool adminAfter;
};

// googletest finds this through the type's namespace and prints the name in failures in place of
// the raw bytes.
void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliSecurityLocks : public ::testing::TestWithParam<LockCase>
{
};

// The lock switched on wins over the other; nothing else in the settings
// block changes.
TEST_P(CliSecurityLocks, OneLockAtATime)
{
    const LockCase& c = GetParam();
    SimProcess sim;
    const ReceiverImage before = settingsRichMemory(c.globalBefore, c.adminBefore);
    ASSERT_TRUE(startOn(sim, before));
    const CliRun run = security(sim, c.options);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, state("2.7", false, c.globalAfter, c.adminAfter));

    // Starts from the memory before the command and changes only the two locks, so the comparison
    // of whole images also covers the channel time, the extra flag bits and the filled bytes.
    ReceiverImage expected = before;
    expected.SetGlobalCopyLock(c.globalAfter);
    expected.SetAdminCopyLock(c.adminAfter);
    ReceiverImage held;
    ASSERT_TRUE(sim.dump(&held));
    EXPECT_EQ(held, expected);
}

// The first two cases name only the lock to switch on and expect the other to go off. The third
// says both outright and must end in the same state as the first.
INSTANTIATE_TEST_SUITE_P(
    Sim, CliSecurityLocks,
    ::testing::Values(
        LockCase{"globalToAdmin", true, false, {"--admin-lock", "on"}, false, true},
        LockCase{"adminToGlobal", false, true, {"--global-lock", "on"}, true, false},
        LockCase{
            "adminOnGlobalOff", true, false, {"--global-lock", "off", "--admin-lock", "on"}, false, true},
        LockCase{"bothOff", false, true, {"--global-lock", "off", "--admin-lock", "off"}, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

// One refused command. Exit code 64 marks options that are wrong whatever the receiver holds; 2
// marks a refusal that depends on the PIN file or on the receiver's firmware or memory.
struct RefusalCase
{
    const char* name;
    QStringList simOptions;
    const char* newPin; // content of the new PIN file; nullptr = a file that cannot be read
    // The "-" after --new-pin-file only keeps the place; the test puts the real path there, which
    // is not known until the simulator object exists.
    QStringList options;
    int exitCode;
    const char* message; // part of the stderr line
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliSecurityRefusals : public ::testing::TestWithParam<RefusalCase>
{
};

// Every refusal comes before anything is written, with its reason and without
// any PIN in the message.
TEST_P(CliSecurityRefusals, WriteNothing)
{
    const RefusalCase& c = GetParam();
    SimProcess sim;
    ASSERT_TRUE(startOn(sim, settingsRichMemory(true, false), c.simOptions));
    // Taken from the running simulator and not from settingsRichMemory(), since the simulator
    // options of a case may change what it holds.
    ReceiverImage before;
    ASSERT_TRUE(sim.dump(&before));
    // A copy, because the case is const and the file name has to be put in.
    QStringList options = c.options;
    if (options.contains("--new-pin-file")) {
        const QString file = sim.filePath("new");
        // With nullptr the file is not created but its path is still passed, which gives the
        // command a file it cannot read.
        if (c.newPin) {
            ASSERT_TRUE(writeFile(file, c.newPin));
        }
        options.replace(options.indexOf("--new-pin-file") + 1, file);
    }
    const CliRun run = security(sim, options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.startsWith("corvald-cli: receiver security: ")) << run.err.constData();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
    // An empty text is left out because it is contained in any message. The line end is trimmed
    // off, as with it the search would miss a PIN printed in the middle of a line.
    if (c.newPin && *c.newPin) {
        EXPECT_FALSE(run.err.contains(QByteArray(c.newPin).trimmed()));
    }
    ReceiverImage after;
    ASSERT_TRUE(sim.dump(&after));
    // Compares the complete image, so a refusal that came after a partial write would be caught.
    EXPECT_EQ(after, before);
}

// The cases without --new-pin-file have an empty newPin that is never written.
// requiredWithoutAnyPin needs the all-zero PIN of the starting memory, and the firmware case is
// the only one that changes the simulator.
INSTANTIATE_TEST_SUITE_P(
    Sim, CliSecurityRefusals,
    ::testing::Values(
        RefusalCase{"adminLockOnFirmware26",
                    {"--firmware", "2.6"},
                    "",
                    {"--admin-lock", "on"},
                    2,
                    "needs firmware 2.7 or later; this receiver has 2.6"},
        RefusalCase{"newPinFourDigits", {}, "2468\n", {"--new-pin-file", "-"}, 2, "is not five digits"},
        RefusalCase{"newPinAllZeros", {}, "00000\n", {"--new-pin-file", "-"}, 2, "all zeros"},
        RefusalCase{
            "newPinUnreadable", {}, nullptr, {"--new-pin-file", "-"}, 2, "cannot read the new PIN file"},
        RefusalCase{"requiredWithoutAnyPin", {}, "", {"--pin-required", "yes"}, 2, "holds no PIN"},
        RefusalCase{
            "bothLocksOn", {}, "", {"--global-lock", "on", "--admin-lock", "on"}, 64, "never on together"},
        RefusalCase{"newPinButNotRequired",
                    {},
                    "13579\n",
                    {"--pin-required", "no", "--new-pin-file", "-"},
                    64,
                    "cannot go with --pin-required no"},
        RefusalCase{"badValue", {}, "", {"--global-lock", "yes"}, 64, "--global-lock needs on or off"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CliSecurity, ResetReachesTheReceiver)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--pin", "13579", "--pin-required"}));
    ASSERT_TRUE(writeFile(sim.filePath("pin"), "13579\n"));
    // The receiver requires its PIN here, so the reset also has to get past that check.
    const CliRun run = runCli(
        {"receiver", "reset", "--port", sim.linkPath(), "--pin-file", sim.filePath("pin")}, plainEnv());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "the receiver on " + sim.linkPath().toLocal8Bit() + " was reset\n");
    // Exactly one: the simulator counts resets, so one that was never sent or was sent twice
    // fails.
    EXPECT_EQ(sim.status("resets"), 1);
    EXPECT_EQ(sim.status("awake"), 0);
}

// A verifying write reads the whole memory back: a receiver that keeps what
// it is sent passes, one that spoils a block is caught with that block named.
TEST(CliSecurity, VerifiedWriteFindsABlockStoredWrongly)
{
    // Each pass has its own simulator, and the two differ only in --store-fault, so a different
    // outcome comes from the fault alone.
    for (const bool faulty : {false, true}) {
        SCOPED_TRACE(faulty);
        SimProcess sim;
        ASSERT_TRUE(
            sim.start(faulty ? QStringList{"--random", "8", "--store-fault"} : QStringList{"--random", "8"}));
        auto sheet = std::make_unique<SettingsSheet>();
        // Made from another seed than the simulator's memory, so that a command that wrote nothing
        // should not pass the verification.
        CopyImageToSheet(ReceiverModel::RandomMemory(30), *sheet);
        const QString file = sim.filePath("new.qel");
        ASSERT_TRUE(QelFileWriter::write(file, *sheet));

        const CliRun run =
            runCli({"receiver", "write", file, "--verify", "--port", sim.linkPath()}, plainEnv());
        if (faulty) {
            // 5 is kept for a write that went through but reads back differently, apart from the 4
            // of a failed link.
            EXPECT_EQ(run.exitCode, 5) << run.err.constData();
            // The entire output is compared, so no second block may be named. Slots 448 to 479 are
            // the 32 slots of that block.
            EXPECT_EQ(run.out, "block 37 (slots 448-479) differs\n");
            EXPECT_TRUE(run.err.contains("does not hold what was written")) << run.err.constData();
            // Confirms that the simulator did spoil one block, so the difference reported is the
            // planted one.
            EXPECT_EQ(sim.status("storefaults"), 1);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err.constData();
            // The count comes from the sheet itself and not from a fixed number. The first arg()
            // fills %1, the second fills %2 and %3 together.
            EXPECT_EQ(run.out,
                      QStringLiteral("wrote %1 remotes and 4 channels from %2 to the receiver on %3, "
                                     "verified\n")
                          .arg(sheet->countOccupied())
                          .arg(file, sim.linkPath())
                          .toUtf8());
        }
        // Checked in both passes: the command signs off after a failed verification too.
        EXPECT_EQ(sim.status("awake"), 0);
    }
}
