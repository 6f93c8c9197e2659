/*
 * Turns the command line into a SimOptions and refuses values the simulator could not work with.
 * parse() and usage() each build the same local option table, so the help text and the accepted
 * options cannot drift apart. parse() first lets Qt split the arguments, then stops early for help
 * or version, then checks values one by one, and last checks that the memory sources do not
 * compete. Members whose option is absent keep the defaults from the declaration or become empty
 * or false.
 */
#include "SimOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include "core/link/ReceiverImage.h"

namespace {

// Appended to the generated help by usage(), because QCommandLineParser describes options and
// knows nothing of commands read from stdin.
const QString StdinCommands =
    QStringLiteral("\nCommands on stdin: press SERIAL BUTTON | unplug SECONDS | dump | status | quit\n"
                   "(the end of stdin quits too, unless --no-stdin)\n");

// Accepts 0 and 1 themselves. The range test is written as a negated "inside" so that NaN, for
// which both comparisons are false, is refused too; "p < 0 || p > 1" would let it through. *out is
// left alone on failure.
bool parseProbability(const QString& text, double* out)
{
    bool ok = false;
    const double p = text.toDouble(&ok);
    if (!ok || !(p >= 0.0 && p <= 1.0))
        return false;
    *out = p;
    return true;
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while "010" is octal and
// gives 8. The text is read as 64 bits, so 4294967296 is seen as too large instead of wrapping to
// 0.
bool parseUnsigned(const QString& text, std::uint32_t* out)
{
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 0);
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    *out = static_cast<std::uint32_t>(v);
    return true;
}

// The option objects are members because parse() needs them again as keys for isSet() and value().
// A new option needs a member, an entry in addOptions() and a line in parse() that reads it.
struct Parser
{
    QCommandLineParser parser;
    // Help and version are ordinary options here, not Qt's built-in ones, so parse() just sets a
    // flag and the caller decides what to print and how to exit.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the program's version.")};
    QCommandLineOption link{QStringLiteral("link"),
                            QStringLiteral("A symlink to the pty (replaced atomically)."),
                            QStringLiteral("PATH")};
    QCommandLineOption memory{QStringLiteral("memory"), QStringLiteral("The receiver's memory (7072 bytes)."),
                              QStringLiteral("FILE")};
    QCommandLineOption qel{QStringLiteral("qel"),
                           QStringLiteral("The receiver's memory from a settings file."),
                           QStringLiteral("FILE")};
    QCommandLineOption random{QStringLiteral("random"), QStringLiteral("Random remotes and settings."),
                              QStringLiteral("SEED")};
    QCommandLineOption firmware{QStringLiteral("firmware"),
                                QStringLiteral("The receiver's firmware version (default 2.7)."),
                                QStringLiteral("M.m")};
    QCommandLineOption multi{QStringLiteral("multi"), QStringLiteral("A MULTI receiver.")};
    QCommandLineOption pin{QStringLiteral("pin"), QStringLiteral("The receiver's PIN."),
                           QStringLiteral("DDDDD")};
    QCommandLineOption pinRequired{QStringLiteral("pin-required"),
                                   QStringLiteral("The receiver requires its PIN.")};
    QCommandLineOption wireTiming{QStringLiteral("wire-timing"),
                                  QStringLiteral("Each request and answer takes its time at 9600 baud.")};
    QCommandLineOption drop{QStringLiteral("drop"),
                            QStringLiteral("Leave an E or S request unanswered with probability P."),
                            QStringLiteral("P")};
    QCommandLineOption corrupt{QStringLiteral("corrupt"),
                               QStringLiteral("Flip one bit of an answer with probability P."),
                               QStringLiteral("P")};
    QCommandLineOption busy{QStringLiteral("busy"), QStringLiteral("Answer B with probability P."),
                            QStringLiteral("P")};
    QCommandLineOption late{QStringLiteral("late"),
                            QStringLiteral("Hold up the answer to an E, S or C request with probability P; "
                                           "the answers behind it wait too."),
                            QStringLiteral("P")};
    QCommandLineOption lateMs{QStringLiteral("late-ms"),
                              QStringLiteral("How long a late answer is held up, 0..60000 ms (default 300)."),
                              QStringLiteral("N")};
    QCommandLineOption seed{QStringLiteral("seed"), QStringLiteral("Seed of the faults."),
                            QStringLiteral("N")};
    // The slot range in the text is computed from the block number: block 37 starts at slot 448,
    // and 448 + 32 - 1 = 479 is its last slot.
    QCommandLineOption storeFault{
        QStringLiteral("store-fault"),
        QStringLiteral("A failing memory: remote block %1 (slots %2-%3) is acknowledged when written but "
                       "kept with one bit flipped, so a verifying write finds it.")
            .arg(SimOptions::StoreFaultBlock)
            .arg(ReceiverImage::firstSlotOfBlock(SimOptions::StoreFaultBlock))
            .arg(ReceiverImage::firstSlotOfBlock(SimOptions::StoreFaultBlock) + ReceiverImage::BlockSize -
                 1)};
    QCommandLineOption save{QStringLiteral("save"), QStringLiteral("Write the memory to FILE on exit."),
                            QStringLiteral("FILE")};
    QCommandLineOption noStdin{QStringLiteral("no-stdin"),
                               QStringLiteral("Read no commands; run until SIGINT or SIGTERM.")};

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Simulates the QEL ORV programmer and receiver on a pseudo-terminal."));
        parser.addOptions({help,  version, link,        memory,     qel,  random,  firmware,
                           multi, pin,     pinRequired, wireTiming, drop, corrupt, busy,
                           late,  lateMs,  seed,        storeFault, save, noStdin});
    }
};

} // namespace

// helpText() takes the program's name from the application object, so a QCoreApplication must
// exist before this is called.
QString SimOptions::usage()
{
    Parser p;
    return p.parser.helpText() + StdinCommands;
}

// Members are filled in as the checks go along, so after a false return the object may be half set
// and should not be used.
bool SimOptions::parse(const QStringList& arguments, QString* error)
{
    Parser p;
    QCommandLineParser& parser = p.parser;
    // QCommandLineParser::parse() reports an error through errorText(), whereas process() would
    // print it and end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString extra = parser.positionalArguments().constFirst();
        *error = QStringLiteral("unexpected argument '%1'").arg(extra);
        // "--version 2.7" lands here: --version takes no value, so "2.7" is left over as a
        // positional argument. The hint points to the option that was probably meant.
        if (parser.isSet(p.version))
            *error += QStringLiteral(" (the receiver's firmware version is set with --firmware M.m)");
        return false;
    }
    showHelp = parser.isSet(p.help);
    showVersion = parser.isSet(p.version);
    // Returning before the values are checked lets --help work beside a bad value such as "--pin
    // 1". Unknown options and stray arguments have already failed above.
    if (showHelp || showVersion)
        return true;

    multi = parser.isSet(p.multi);
    pinRequired = parser.isSet(p.pinRequired);
    wireTiming = parser.isSet(p.wireTiming);
    noStdin = parser.isSet(p.noStdin);
    storeFault = parser.isSet(p.storeFault);
    // value() gives an empty string for an option that was not set, which is what the path members
    // use to mean "none".
    linkPath = parser.value(p.link);
    memoryFile = parser.value(p.memory);
    qelFile = parser.value(p.qel);
    saveFile = parser.value(p.save);

    // The seed goes into an optional, so "--random 0" is a real seed and differs from no --random
    // at all.
    if (parser.isSet(p.random)) {
        std::uint32_t value = 0;
        if (!parseUnsigned(parser.value(p.random), &value)) {
            *error = QStringLiteral("--random needs a number, not '%1'").arg(parser.value(p.random));
            return false;
        }
        randomSeed = value;
    }
    if (parser.isSet(p.seed) && !parseUnsigned(parser.value(p.seed), &faultSeed)) {
        *error = QStringLiteral("--seed needs a number, not '%1'").arg(parser.value(p.seed));
        return false;
    }
    if (parser.isSet(p.firmware)) {
        const QString value = parser.value(p.firmware);
        // The two parts are separate numbers, not a decimal fraction: "2.10" is minor 10, above
        // "2.9". Two digits are allowed so that 10 to 15 can be written; "2.16" matches the
        // pattern but fails the range test below.
        static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
        const auto m = form.match(value);
        const int major = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int minor = m.hasMatch() ? m.captured(2).toInt() : 0;
        // One nibble each on the wire; major 0 would mean "unknown".
        if (!m.hasMatch() || major < 1 || major > 15 || minor > 15) {
            *error = QStringLiteral("--firmware needs M.m with M 1..15 and m 0..15, not '%1'").arg(value);
            return false;
        }
        firmwareMajor = major;
        firmwareMinor = minor;
    }
    if (parser.isSet(p.pin)) {
        static const QRegularExpression digits(QStringLiteral("^\\d{5}$"));
        if (!digits.match(parser.value(p.pin)).hasMatch()) {
            *error = QStringLiteral("--pin needs five digits");
            return false;
        }
        // The PIN stays text, so leading zeros survive: "00042" is kept as five digits.
        pin = parser.value(p.pin);
    }
    // Pairs each option with the member it fills, so one loop does the checking. An option that is
    // not set leaves its member at 0.0, and the message takes the option's own name from the
    // table.
    const std::pair<const QCommandLineOption*, double*> probabilities[] = {
        {&p.drop, &dropProbability},
        {&p.corrupt, &corruptProbability},
        {&p.busy, &busyProbability},
        {&p.late, &lateProbability},
    };
    for (const auto& [option, target] : probabilities) {
        if (parser.isSet(*option) && !parseProbability(parser.value(*option), target)) {
            *error = QStringLiteral("--%1 needs a probability 0..1, not '%2'")
                         .arg(option->names().constFirst(), parser.value(*option));
            return false;
        }
    }
    if (parser.isSet(p.lateMs)) {
        bool ok = false;
        const int ms = parser.value(p.lateMs).toInt(&ok);
        if (!ok || ms < 0 || ms > 60000) {
            *error = QStringLiteral("--late-ms needs 0..60000, not '%1'").arg(parser.value(p.lateMs));
            return false;
        }
        lateMs = ms;
    }
    // Counted once all three are known, since the options may come in any order: --qel with
    // --random 5 gives 2 and is refused. Without this, SimMemory::initial() would quietly pick one
    // by its own order. An empty file name counts as not given.
    const int sources = int(!memoryFile.isEmpty()) + int(!qelFile.isEmpty()) + int(randomSeed.has_value());
    if (sources > 1) {
        *error = QStringLiteral("give at most one of --memory, --qel and --random");
        return false;
    }
    return true;
}
