#include "cli/SettingsFileReading.h"

#include <QFileInfo>

#include "cli/CliOutput.h"
#include "core/sheet/FixedText.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"

namespace SettingsFileReading {

namespace {

// The reader's errors are told apart by their message alone; the constructors
// name them without this file knowing the message numbers.
bool is(const QelFormat::Error& error, const QelFormat::Error& kind)
{
    return error.message == kind.message;
}

// A system text ("Permission denied") inside a line of ours.
QString detailText(const QelFormat::Error& error)
{
    return CliOutput::styled(error.detail);
}

QString reason(const QString& path, const QelFormat::Error& e)
{
    using namespace QelFormat;
    const QString none;
    if (is(e, openFailed(none))) {
        const QFileInfo info(path);
        // A link that leads nowhere (a loop, a missing target) is named as
        // the system names it, not as a missing file.
        if (!info.exists() && info.isSymbolicLink())
            return QStringLiteral("cannot be opened: %1").arg(detailText(e));
        if (!info.exists())
            return QStringLiteral("no such file");
        if (info.isDir())
            return QStringLiteral("cannot be opened: it is a folder");
        return QStringLiteral("cannot be opened: %1").arg(detailText(e));
    }
    if (is(e, nameNotUtf8()))
        return QStringLiteral("cannot be opened: its name is not valid UTF-8");
    if (is(e, notRegularFile()))
        return QStringLiteral("cannot be opened: not a regular file (a pipe, a device or a socket)");
    if (is(e, formatUnreadable(none)))
        return QStringLiteral("not a settings file (too short for a settings file's header)");
    // The reader takes any version after a settings file's header: what it
    // reports as an unknown version is a file that does not start with one.
    if (is(e, unknownVersion(0)))
        return QStringLiteral("not a settings file (no settings file header)");
    if (is(e, unexpectedData()))
        return QStringLiteral("damaged, or not a settings file (unexpected data in a record)");
    if (is(e, descriptionTooLong()))
        return QStringLiteral("damaged: a remote's description is longer than %1 characters")
            .arg(DescriptionText::maxLength);
    if (is(e, channelDescriptionTooLong()))
        return QStringLiteral("damaged: a channel's description is longer than %1 characters")
            .arg(ChannelText::maxLength);
    if (is(e, identifierTooLong()))
        return QStringLiteral("damaged: the identifier is longer than %1 characters")
            .arg(DescriptionText::maxLength);
    if (is(e, skippedRecordCut(0, none)))
        return QStringLiteral("cut short: it ends inside a record of unknown kind (tag 0x%1)")
            .arg(e.number, 4, 16, QLatin1Char('0'));
    // Data that simply ended carries the "no error" text as its detail.
    const bool cut = e.detail == noErrorText();
    if (is(e, unexpectedEnd(none)) || is(e, identifierReadFailed(none)) ||
        (is(e, readWriteFailed(none)) && cut))
        return QStringLiteral("cut short: it ends inside a record");
    if (is(e, unexpectedError(none)) || is(e, readWriteFailed(none)))
        return QStringLiteral("cannot be read: %1").arg(detailText(e));
    // An error this list does not know yet: the reader's own text, on one line.
    return QelFormat::reason(e).replace(QLatin1String("\r\n"), QLatin1String(" "));
}

} // namespace

QString writeProblem(const QString& path, const QelFormat::Error& error)
{
    using namespace QelFormat;
    const QString none;
    QString what = QStringLiteral("cannot be written");
    if (is(error, invalidName(none)))
        what = QStringLiteral("invalid file name");
    else if (is(error, writeFailed(none)))
        what = QStringLiteral("writing failed");
    return (path.isEmpty() ? QStringLiteral("''") : path) + QStringLiteral(": ") + what +
           QStringLiteral(": ") + detailText(error);
}

QString problem(const QString& path, const QelFormat::Error& error)
{
    // A name that is not UTF-8 is shown as the reader named it, its bytes
    // escaped: the text it was given names no file.
    const QString shown = is(error, QelFormat::nameNotUtf8()) && !error.path.isEmpty() ? error.path : path;
    return shown + QStringLiteral(": ") + reason(path, error);
}

bool read(const QString& command, const QString& path, SettingsSheet& sheet, QelFileReader& reader)
{
    if (reader.read(path, sheet))
        return true;
    CliOutput::error(command + QStringLiteral(": ") + problem(path, reader.error()));
    return false;
}

bool read(const QString& command, const QString& path, SettingsSheet& sheet)
{
    QelFileReader reader;
    return read(command, path, sheet, reader);
}

} // namespace SettingsFileReading
