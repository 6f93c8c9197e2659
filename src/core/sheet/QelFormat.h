#pragma once

#include <QString>

#include <cstdint>

// The settings file's tags and the texts its reader and writer report.
namespace QelFormat {

constexpr std::uint16_t FileVersion = 2;

constexpr std::uint16_t TagHeader = 0x8000;
constexpr std::uint16_t TagRemote = 0x8001;
constexpr std::uint16_t TagChannelTimeOnly = 0x8002; // the older channel entry
constexpr std::uint16_t TagRemoteDescription = 0x8003;
constexpr std::uint16_t TagIdentifier = 0x8004;
constexpr std::uint16_t TagChannel = 0x8005;
constexpr std::uint16_t TagChannelDescription = 0x0001;

// Sub-records of a remote entry.
constexpr std::uint16_t SubSerialWord = 0;
constexpr std::uint16_t SubCounter = 1;
constexpr std::uint16_t SubButtonMap = 2;
constexpr std::uint16_t SubCopyLock = 3;
// Sub-records of a channel entry.
constexpr std::uint16_t SubTime = 0;
constexpr std::uint16_t SubTransient = 2;
constexpr std::uint16_t SubDoublePress = 3;

constexpr int RecordHeaderSize = 4;
constexpr int HeaderSize = 6;
constexpr int EntryIndexSize = 4;

// The standard text of error number 0: what a short read reports when the
// system saw no error (the data simply ended).
QString noErrorText();

// A failure of reading or writing a file, kept as its message and arguments:
// its text is made where it is shown, in the language of that moment, and
// never on the search's threads (the language texts are the user interface's).
struct Error
{
    int message = 0;          // the message entry; 0: no error
    QString detail;           // the standard error text of the failure
    std::uint16_t number = 0; // the version or tag a message names
    QString path;             // the file, named after the message
    bool writing = false;     // the writer's copy of the file-name line

    bool isNull() const { return message == 0; }
};

// The error's text followed by the file-name line and the path; empty for no error.
QString text(const Error& error);
// The error's text alone, for a list that names each file itself.
QString reason(const Error& error);

// The errors; "detail" is the standard error text of the failure.
Error openFailed(const QString& detail);           // reading
Error openFailedForWriting(const QString& detail); // writing (no second colon)
Error formatUnreadable(const QString& detail);
Error unknownVersion(std::uint16_t version);
Error unexpectedError(const QString& detail);
Error unexpectedEnd(const QString& detail);
Error unexpectedData();
Error readWriteFailed(const QString& detail);
Error descriptionTooLong();
Error channelDescriptionTooLong();
Error identifierTooLong();
Error identifierReadFailed(const QString& detail);
Error skippedRecordCut(std::uint16_t tag, const QString& detail);
Error closeFailed(const QString& detail);
Error writeFailed(const QString& detail); // the data did not reach the disk (a full disk)
Error invalidName(const QString& detail); // empty, or too long for a file name
// Not opened at all, with the open failure's text: a pipe, device or socket
// (opening a pipe waits for a writer), and a name the system's bytes cannot
// be given back from (not valid UTF-8).
Error notRegularFile();
Error nameNotUtf8();

} // namespace QelFormat
