#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The user's settings: an ordered ini store kept in memory and written back
// whole by SaveSettingsFile. Sections and keys keep their file order and case
// and are looked up without regard to case; the empty key ("=100") is a key
// like any other. The file is CP1250 text. A damaged file never stops the
// program: lines that are not a section or key=value are skipped.
class SettingsFile
{
public:
    SettingsFile() = default;
    explicit SettingsFile(QString path) : m_path(std::move(path)) {}

    // The per-user application-data folder followed by "Brenik System/Corvald":
    // %APPDATA% on Windows, $XDG_CONFIG_HOME (default ~/.config) elsewhere.
    static QString applicationDataFolder();
    static QString defaultPath(); // applicationDataFolder() + "/config.txt"

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Reads the file at path(); a missing or unreadable file leaves an empty
    // store (every key then gives its default) and returns false. So does one
    // that is no settings file at all: larger than MaxFileSize, or not a
    // regular file (a pipe would wait for a writer, a device never end); that
    // one is also kept from being written over (see refusedAtLoad()).
    bool load();
    // The last load() refused the file at path(). The store then is not
    // saved there: writing through a link to a device, or over a file it
    // could not take in, would lose what that file is.
    bool refusedAtLoad() const { return m_refused; }

    // No real settings file comes near this.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;
    void loadFromBytes(const QByteArray& cp1250);
    QByteArray toBytes() const;

    // Creates the file's folder level by level, then writes the whole store
    // atomically (a failed write keeps the previous file). On failure returns
    // false with a reason in *error.
    bool SaveSettingsFile(QString* error = nullptr) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal text; anything else (or a missing key) gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Yes only for exactly "Tak"; any other stored text is no; missing gives the default.
    bool ReadYesNo(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void WriteYesNo(const QString& section, const QString& key, bool value);

    bool hasKey(const QString& section, const QString& key) const;
    QStringList sectionKeys(const QString& section) const;
    QStringList sections() const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    void clear() { m_sections.clear(); }

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    const Entry* findEntry(const QString& section, const QString& key) const;

    QString m_path;
    bool m_refused = false;
    std::vector<Section> m_sections;
};
