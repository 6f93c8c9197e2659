// corvald-cli sheet diff | receiver diff: what differs between two settings
// files, or between a receiver and a settings file, as diff does it: the
// differences on stdout, exit code 0 when there are none and 1 when there are.
#include <memory>
#include <optional>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/DiffCommand.h"
#include "cli/DiffOutput.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "cli/SettingsFileReading.h"
#include "core/compare/SheetComparison.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Shown for --help and passed along with each argument error of sheet diff. The exit codes listed
// are the ones runSheetDiff and report return, so a change there needs one here.
const char SheetDiffHelp[] =
    "usage: corvald-cli sheet diff A B [--json] [--ignore-counters]\n"
    "\n"
    "Compares the settings files A and B and prints what differs, one line for each\n"
    "field: \"position 12: serial: 1234 | 5678\" (A's value left of the bar), for the\n"
    "remotes (serial, buttons, copy lock, counter, description), the channels (time,\n"
    "momentary, double press, description) and the identifier, then a summary line\n"
    "(\"differences: 12 remotes, 2 channels\"). Nothing is printed when they are equal.\n"
    "A slot empty in both files differs at most in its description. With --json the\n"
    "same as one JSON object (UTF-8). --ignore-counters leaves the remotes' counters\n"
    "out (the receiver advances them with every signal).\n"
    "\n"
    "Exit codes:\n"
    "  0    A and B hold the same settings\n"
    "  1    A and B differ (the differences on stdout)\n"
    "  2    A or B is rejected (the reason on stderr)\n"
    "  64   bad arguments\n";

using CliOutput::out;
using CliOutput::usageError;

// The switch is negative and the field positive: without --ignore-counters, counters is true and
// counters are compared. Both diff commands build their options here, so the switch has the same
// effect in each.
SheetComparison::Options options(const CliArguments& args)
{
    SheetComparison::Options o;
    o.counters = !args.has(QStringLiteral("ignore-counters"));
    return o;
}

// first and second must be the sides the comparison was made from, in the same order, because the
// output takes the values from them by the comparison's indexes. The exit code comes from the
// comparison and not from the printed text, so it is the same with and without --json.
int report(const SheetComparison& comparison, const ComparisonSide& first, const ComparisonSide& second,
           bool json)
{
    if (json)
        out(QString::fromUtf8(DiffOutput::json(comparison, first, second)));
    else
        out(DiffOutput::text(comparison, first, second));
    return comparison.isEqual() ? Cli::ExitOk : Cli::ExitDiffer;
}

} // namespace

int Cli::runSheetDiff(const QStringList& args)
{
    // The first list holds the options that take a value, of which there are none here; the second
    // holds the plain switches.
    CliArguments parsed({}, {QStringLiteral("json"), QStringLiteral("ignore-counters")});
    switch (parsed.parse(args)) {
    case CliArguments::Help:
        out(QString::fromUtf8(SheetDiffHelp));
        return ExitOk;
    case CliArguments::Version:
        out(CliArguments::versionText());
        return ExitOk;
    case CliArguments::Error:
        return usageError(QStringLiteral("sheet diff: ") + parsed.problem(), SheetDiffHelp);
    case CliArguments::Run:
        break;
    }
    const QStringList& paths = parsed.positional();
    // With no path the message names both A and B, with one path it names B alone. The count is
    // settled before a file is opened.
    if (paths.size() < 2)
        return usageError(QStringLiteral("sheet diff: missing %1")
                              .arg(paths.isEmpty() ? QStringLiteral("A and B") : QStringLiteral("B")),
                          SheetDiffHelp);
    if (paths.size() > 2)
        return usageError(QStringLiteral("sheet diff: unexpected argument '%1'").arg(paths[2]),
                          SheetDiffHelp);
    std::shared_ptr<SettingsSheet> sheets[2] = {std::make_shared<SettingsSheet>(),
                                                std::make_shared<SettingsSheet>()};
    // A is read first and the loop ends at the first file rejected, so B is not opened when A is
    // bad.
    for (int i = 0; i < 2; ++i)
        if (!SettingsFileReading::read(QStringLiteral("sheet diff"), paths[i], *sheets[i]))
            return ExitBadFile;
    const ComparisonSide first = ComparisonSide::fromFile(sheets[0]);
    const ComparisonSide second = ComparisonSide::fromFile(sheets[1]);
    return report(SheetComparison::compare(first, second, options(parsed)), first, second,
                  parsed.has(QStringLiteral("json")));
}

namespace ReceiverCommands {

// Expects arguments that are already parsed. The file becomes the first side and the receiver's
// memory the second.
int diff(const CliArguments& args)
{
    const QString path = args.positional().value(0);
    auto sheet = std::make_shared<SettingsSheet>();
    // The file first: a file that cannot be used costs no transfer.
    if (!SettingsFileReading::read(QStringLiteral("receiver diff"), path, *sheet))
        return Cli::ExitBadFile;
    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        // Stays empty unless the read operation succeeds, which lets the code after finish() tell
        // a missing image from a receiver that equals the file.
        std::optional<ReceiverImage> image;
        // Only a whole read is compared: the session ends it only with access
        // checked again after any reconnection, so it is one receiver's memory.
        if (session.runOperation([&s] { return s.startReadAll(); }))
            image = s.image();
        // The session is finished before anything is compared. Its failure code goes out unchanged
        // and no differences are printed, so exit code 1 from report is not mixed up with a broken
        // transfer.
        const int code = finish(session);
        if (code != Cli::ExitOk)
            return code;
        // A session can finish with ExitOk and still leave no image. Without this test the empty
        // optional would be dereferenced below.
        if (!image)
            return Cli::ExitLink;
        // The file goes first, so its value stands left of the bar and the receiver's right of it.
        const ComparisonSide file = ComparisonSide::fromFile(sheet);
        const ComparisonSide receiver = ComparisonSide::fromReceiver(*image);
        return report(SheetComparison::compare(file, receiver, options(args)), file, receiver,
                      args.has(QStringLiteral("json")));
    });
}

} // namespace ReceiverCommands
