// corvald-cli receiver security | reset: the PIN, the copy locks and the
// reset, with the rules the window's PIN and lock buttons follow.
#include <algorithm>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/LinkPin.h"
#include "cli/LinkReceiverCommands.h"
#include "cli/LinkSession.h"
#include "core/edit/ReceiverLimits.h"
#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SecuritySettings.h"

namespace {

// Shows and changes a receiver's PIN requirement, PIN and copy locks from the command line, and
// resets a receiver. Options are parsed and a new PIN is loaded first, so a bad one ends the
// command before a session is asked for. Inside the session the settings block is read, the
// firmware version or the held PIN may refuse the request, and the edits are then laid over a copy
// of that block. Each way out of the session body passes through finish, and no result is printed
// unless its code is ExitOk.
enum class Change
{
    // An option left out maps to this, so a call without change options skips all the edits below
    // and still prints the receiver's state.
    Keep,
    Off,
    On,
};

// --name ON|OFF (yes|no for the PIN requirement); Keep when not given.
bool parseChange(const CliArguments& args, const char* name, const char* onWord, const char* offWord,
                 Change* change)
{
    const QString option = QString::fromLatin1(name);
    if (!args.has(option)) {
        *change = Change::Keep;
        return true;
    }
    const QString value = args.value(option);
    // The match is exact and case-sensitive: "ON" or an empty value falls through to the error.
    if (value == QLatin1String(onWord)) {
        *change = Change::On;
        return true;
    }
    if (value == QLatin1String(offWord)) {
        *change = Change::Off;
        return true;
    }
    // One arg call fills all four places in a single pass, so a value typed as "%1" is shown as
    // typed.
    CliOutput::error(QStringLiteral("receiver security: --%1 needs %2 or %3, not '%4'")
                         .arg(option, QLatin1String(onWord), QLatin1String(offWord), value));
    return false;
}

// Digits the receiver already holds that could be required as they are.
bool holdsUsablePin(const ReceiverSession& session)
{
    const QString pin = session.pinText();
    return ReceiverLimits::isPin(pin) &&
           ReceiverLimits::checkNewPin(pin, pin) == ReceiverLimits::PinProblem::None;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

namespace ReceiverCommands {

int security(const CliArguments& args)
{
    Change pinRequired = Change::Keep;
    Change globalLock = Change::Keep;
    Change adminLock = Change::Keep;
    if (!parseChange(args, "pin-required", "yes", "no", &pinRequired) ||
        !parseChange(args, "global-lock", "on", "off", &globalLock) ||
        !parseChange(args, "admin-lock", "on", "off", &adminLock))
        return Cli::ExitUsage;
    if (globalLock == Change::On && adminLock == Change::On) {
        CliOutput::error(QStringLiteral("receiver security: --global-lock on and --admin-lock on cannot go "
                                        "together: the two copy locks are never on together"));
        return Cli::ExitUsage;
    }
    const bool newPinGiven = args.has(QStringLiteral("new-pin-file"));
    if (newPinGiven && pinRequired == Change::Off) {
        CliOutput::error(QStringLiteral("receiver security: --new-pin-file cannot go with --pin-required "
                                        "no: a new PIN is one the receiver requires"));
        return Cli::ExitUsage;
    }
    // The new PIN is checked before anything reaches the receiver.
    QString newPin;
    if (newPinGiven) {
        QString problem;
        if (!LinkPin::loadNew(args.value(QStringLiteral("new-pin-file")), &newPin, &problem)) {
            CliOutput::error(QStringLiteral("receiver security: ") + problem);
            return Cli::ExitBadFile;
        }
    }

    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        // The whole settings block: only the asked-for bits change, the
        // channels and the bytes this program does not know go back as read.
        if (!session.runOperation([&s] { return s.readSettingsBlock(); }))
            return finish(session);

        const FirmwareVersion version = s.version();
        QString refusal;
        if (adminLock != Change::Keep && !ReceiverLimits::adminLockSupported(version)) {
            refusal = QStringLiteral("the administrative copy lock needs firmware 2.7 or later; this "
                                     "receiver has %1.%2")
                          .arg(version.Major)
                          .arg(version.Minor);
        } else if (pinRequired == Change::On && !newPinGiven && !holdsUsablePin(s)) {
            refusal = QStringLiteral("the receiver holds no PIN that could be required; give one with "
                                     "--new-pin-file");
        }
        if (!refusal.isEmpty()) {
            const int code = finish(session);
            if (code != Cli::ExitOk)
                return code;
            CliOutput::error(QStringLiteral("receiver security: ") + refusal);
            return Cli::ExitBadFile;
        }

        const ReceiverImage before = s.image();
        SecuritySettings security = SecurityFromImage(before);
        if (newPinGiven) {
            security.pinRequired = true;
            security.pin = newPin;
        } else if (pinRequired != Change::Keep) {
            // Not required any more: the digits stay, as the window leaves them.
            security.pinRequired = pinRequired == Change::On;
        }
        // Switched off first, so the lock switched on wins.
        if (globalLock == Change::Off)
            ReceiverLimits::switchLock(false, security.globalCopyLock, security.adminCopyLock);
        if (adminLock == Change::Off)
            ReceiverLimits::switchLock(false, security.adminCopyLock, security.globalCopyLock);
        if (globalLock == Change::On)
            ReceiverLimits::switchLock(true, security.globalCopyLock, security.adminCopyLock);
        if (adminLock == Change::On)
            ReceiverLimits::switchLock(true, security.adminCopyLock, security.globalCopyLock);
        ReceiverImage changed = before;
        CopySecurityToImage(security, changed);
        if (!std::ranges::equal(changed.block(0), before.block(0)) &&
            !session.runOperation([&] { return s.writeSettingsBlock(changed); }))
            return finish(session);

        const bool required = s.pinRequired();
        const bool global = s.globalCopyLock();
        const bool admin = s.adminCopyLock();
        const int code = finish(session);
        if (code == Cli::ExitOk) {
            CliOutput::out(
                QStringLiteral("firmware: %1.%2\npin required: %3\nglobal lock: %4\nadmin lock: %5\n")
                    .arg(version.Major)
                    .arg(version.Minor)
                    .arg(required ? QStringLiteral("yes") : QStringLiteral("no"))
                    .arg(onOff(global), onOff(admin)));
        }
        return code;
    });
}

int reset(const CliArguments& args)
{
    return withSession(args, true, [&](LinkSession& session) -> int {
        ReceiverSession& s = session.session();
        // The result is kept so that finish runs after a failed reset as well; the message needs
        // both to succeed.
        const bool done = session.runOperation([&s] { return s.resetReceiver(); });
        const int code = finish(session);
        if (done && code == Cli::ExitOk)
            CliOutput::out(QStringLiteral("the receiver on %1 was reset\n").arg(session.portName()));
        return code;
    });
}

} // namespace ReceiverCommands
