#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "core/sheet/QelFormat.h"
#include "core/sheet/QelRecordsHeld.h"

class SettingsSheet;

// Reads a settings file (.qel) into a sheet: the 704 remote slots, the 4
// channels and the identifier. The whole file is read into memory once and
// parsed with bounds checks, so a damaged or foreign file ends in an error
// text, never in a read past its end.
//
// On any outcome the remote slots end up as read from the file and cleared
// beyond it; channels are changed only by the channel records read, the
// identifier once the data is at hand. After an error the sheet keeps what
// was read up to it.
//
// One reader reads many files (the search) without allocating per file: it
// keeps its buffer from one read to the next.
class QelFileReader
{
public:
    // True on success; otherwise errorString() holds the error text (in the
    // current language), which ends with the file-name line and the path.
    bool read(const QString& path, SettingsSheet& sheet);
    // The same over bytes already in memory; path only names them in errors.
    bool readData(QByteArrayView data, const QString& path, SettingsSheet& sheet);
    // With false, description records (remotes' and channels') are checked
    // as always but not stored: the sheet's descriptions stay as they were.
    // For a search that compares no descriptions.
    void setDescriptionsWanted(bool wanted) { m_descriptionsWanted = wanted; }
    // With true, a pipe, device or socket is refused without being opened
    // (the window: opening a pipe would wait for a writer). The CLI reads
    // them, bounded, so a sheet can come through a pipe.
    void setRegularFilesOnly(bool only) { m_regularFilesOnly = only; }

    // The last read's error text; empty after a successful read. Made in the
    // current language: the user interface's thread (or the CLI) only.
    QString errorString() const { return QelFormat::text(m_error); }
    // The last read's error, for a thread that cannot make its text.
    const QelFormat::Error& error() const { return m_error; }

    // The header's version word of the last read (0 before a header was read).
    std::uint16_t version() const { return m_version; }
    // The last read file was written by a newer program (version above ours);
    // it was read anyway and some settings may be wrong.
    bool newerVersion() const { return m_newerVersion; }
    // The records the last read found (up to its error, if it failed): a
    // merge takes nothing the file did not hold.
    const QelRecordsHeld& held() const { return m_held; }

private:
    bool parse(QByteArrayView data, SettingsSheet& sheet, QelFormat::Error* error);
    bool parseInto(QByteArrayView data, SettingsSheet& sheet, const QString& path);
    void clearRemotesFrom(SettingsSheet& sheet, std::size_t numbers, std::size_t texts) const;
    bool fail(QelFormat::Error error, const QString& path);

    QelFormat::Error m_error;
    std::uint16_t m_version = 0;
    bool m_newerVersion = false;
    bool m_descriptionsWanted = true;
    bool m_regularFilesOnly = false;
    QByteArray m_buffer;
    QelRecordsHeld m_held;
};
