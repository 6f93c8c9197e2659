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

// The error texts; "detail" is the standard error text of the failure.
QString withFileName(const QString& text, const QString& path);
QString openFailed(const QString& detail);           // reading
QString openFailedForWriting(const QString& detail); // writing (no second colon)
QString formatUnreadable(const QString& detail);
QString unknownVersion(std::uint16_t version);
QString unexpectedError(const QString& detail);
QString unexpectedEnd(const QString& detail);
QString unexpectedData();
QString readWriteFailed(const QString& detail);
QString descriptionTooLong();
QString channelDescriptionTooLong();
QString identifierTooLong();
QString identifierReadFailed(const QString& detail);
QString skippedRecordCut(std::uint16_t tag, const QString& detail);
QString closeFailed(const QString& detail);

} // namespace QelFormat
