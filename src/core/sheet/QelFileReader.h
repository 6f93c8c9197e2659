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
    // Returns an empty text on success, else the error text (Polish), which
    // ends with "\r\nNazwa pliku: " and the path.
    QString read(const QString& path, SettingsSheet& sheet);
    // The same over bytes already in memory; path only names them in errors.
    QString readData(QByteArrayView data, const QString& path, SettingsSheet& sheet);

    // The header's version word of the last read (0 before a header was read).
    std::uint16_t version() const { return m_version; }
    // The last read file was written by a newer program (version above ours);
    // it was read anyway and some settings may be wrong.
    bool newerVersion() const { return m_newerVersion; }

private:
    QString parse(QByteArrayView data, SettingsSheet& sheet);

    std::uint16_t m_version = 0;
    bool m_newerVersion = false;
};
