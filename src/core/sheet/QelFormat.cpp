/*
 * Builds the errors of reading and writing settings files and words them on request. Each factory
 * function stores a message number with its arguments; text() and reason() look the wording up
 * through Texts later, so it follows the language of that moment. messageText() decides by message
 * which arguments the wording takes and must agree with what the factory stored. The path and the
 * writing flag are left for the caller to fill in, and text() needs both for its file-name part.
 */
#include "core/sheet/QelFormat.h"

#include "core/language/Texts.h"

namespace QelFormat {

namespace {

// The message entries of the settings file's errors.
enum Message : int
{
    // These are entry numbers for Texts, held as a plain int in Error::message. 0 must stay free,
    // since isNull() takes it for no error.
    ReadWriteFailed = 160,
    UnexpectedData = 161,
    IdentifierTooLong = 162,
    ErrorOccurred = 163,
    ApproximateDescription = 164,
    DescriptionTooLong = 165,
    ChannelDescriptionTooLong = 166,
    SkippedRecordCut = 167,
    UnexpectedEnd = 168,
    UnexpectedError = 169,
    UnknownVersion = 170,
    FormatUnreadable = 171,
    OpenFailed = 172,
    ReaderFileName = 173,
    CloseFailed = 174,
    OpenFailedForWriting = 175,
    WriterFileName = 176,
    WriteFailed = 686,
    InvalidName = 687,
    // The open failures whose cause is ours to word, in the user's language.
    NotRegularFile = 693,
    NameNotUtf8 = 694,
};

Error error(int message, const QString& detail = {}, std::uint16_t number = 0)
{
    return Error{message, detail, number, {}, false};
}

// The message alone. The detail and the path are arguments, never part of
// a format, so a "%" in them cannot change the text.
QString messageText(const Error& e)
{
    // Held in a named variable because constData() points into it and must stay valid through the
    // format calls below.
    const QByteArray detail = e.detail.toUtf8();
    switch (e.message) {
    case UnknownVersion:
        return Texts::format(e.message, unsigned(e.number));
    case SkippedRecordCut:
        return Texts::format(e.message, unsigned(e.number), detail.constData());
    case ErrorOccurred:
        return Texts::text(ErrorOccurred) + u'\n' + Texts::text(ApproximateDescription) + e.detail;
    case NotRegularFile:
    case NameNotUtf8:
        // Neither has a whole message of its own: its text stands where the system's detail would,
        // so 693 is worded as entry 172 with text 693 inside.
        return Texts::format(OpenFailed, Texts::text(e.message).toUtf8().constData());
    case UnexpectedData:
    case IdentifierTooLong:
    case DescriptionTooLong:
    case ChannelDescriptionTooLong:
        // These take no arguments, so the entry is used as it stands and not as a format.
        return Texts::text(e.message);
    default:
        // One string argument. A new message that also uses the number needs its own case above.
        return Texts::format(e.message, detail.constData());
    }
}

} // namespace

QString noErrorText()
{
    return QStringLiteral("No error");
}

QString reason(const Error& e)
{
    // Without this test message 0 would reach the default case and be looked up as an entry.
    return e.isNull() ? QString() : messageText(e);
}

QString text(const Error& e)
{
    if (e.isNull())
        return {};
    return messageText(e) + Texts::text(e.writing ? WriterFileName : ReaderFileName) + e.path;
}

Error openFailed(const QString& detail)
{
    return error(OpenFailed, detail);
}

Error openFailedForWriting(const QString& detail)
{
    return error(OpenFailedForWriting, detail);
}

Error formatUnreadable(const QString& detail)
{
    return error(FormatUnreadable, detail);
}

Error unknownVersion(std::uint16_t version)
{
    return error(UnknownVersion, {}, version);
}

Error unexpectedError(const QString& detail)
{
    return error(UnexpectedError, detail);
}

Error unexpectedEnd(const QString& detail)
{
    return error(UnexpectedEnd, detail);
}

Error unexpectedData()
{
    return error(UnexpectedData);
}

Error readWriteFailed(const QString& detail)
{
    return error(ReadWriteFailed, detail);
}

Error descriptionTooLong()
{
    return error(DescriptionTooLong);
}

Error channelDescriptionTooLong()
{
    return error(ChannelDescriptionTooLong);
}

Error identifierTooLong()
{
    return error(IdentifierTooLong);
}

Error identifierReadFailed(const QString& detail)
{
    return error(ErrorOccurred, detail);
}

Error skippedRecordCut(std::uint16_t tag, const QString& detail)
{
    // The tag travels in number: tag 0x0007 reaches the format as 7, ahead of the detail.
    return error(SkippedRecordCut, detail, tag);
}

Error closeFailed(const QString& detail)
{
    return error(CloseFailed, detail);
}

Error writeFailed(const QString& detail)
{
    return error(WriteFailed, detail);
}

Error invalidName(const QString& detail)
{
    return error(InvalidName, detail);
}

Error notRegularFile()
{
    // The number stays 693, so code holding the Error can still tell this case from a failed open.
    return error(NotRegularFile);
}

Error nameNotUtf8()
{
    return error(NameNotUtf8);
}

} // namespace QelFormat
