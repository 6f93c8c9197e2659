#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

class SettingsSheet;

// Reads a settings file (.qel) into a sheet: the 704 remote slots, the 4
// channels and the identifier. The whole file is read into memory once and
// parsed with bounds checks, so a damaged or foreign file ends in an error
// text, never in a read past its end.
//
// On any outcome the remote slots are cleared first; channels are changed only
// by the channel records read, the identifier once the data is at hand. After
// an error the sheet keeps what was read up to it.
class QelFileReader
{
public:
    // True on success; otherwise errorString() holds the error text (Polish),
    // which ends with "\r\nNazwa pliku: " and the path.
    bool read(const QString& path, SettingsSheet& sheet);
    // The same over bytes already in memory; path only names them in errors.
    bool readData(QByteArrayView data, const QString& path, SettingsSheet& sheet);
    // The last read's error text; empty after a successful read.
    QString errorString() const { return m_error; }

    // The header's version word of the last read (0 before a header was read).
    std::uint16_t version() const { return m_version; }
    // The last read file was written by a newer program (version above ours);
    // it was read anyway and some settings may be wrong.
    bool newerVersion() const { return m_newerVersion; }

private:
    bool parse(QByteArrayView data, SettingsSheet& sheet, QString* error);
    bool fail(const QString& error, const QString& path);

    QString m_error;
    std::uint16_t m_version = 0;
    bool m_newerVersion = false;
};
