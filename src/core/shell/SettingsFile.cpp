/*
 * Keeps ini settings in memory as an ordered list of sections, each with an ordered list of
 * entries. load() checks and reads the file and hands its bytes to loadFromBytes(); toBytes()
 * turns the store back into text, which SaveSettingsFile() writes out. Reads go through
 * findEntry() and leave the store as it is, while writes go through sectionFor(), which adds a
 * section that is not there yet. A load that refuses its file sets m_refused, and saving is then
 * turned down until another load() resets it.
 */
#include "core/shell/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include "core/language/Texts.h"
#include "core/shell/BoundedRead.h"
#include "core/shell/Cp1250.h"
#include "core/shell/SafeSave.h"

namespace {

// The one rule for matching sections and keys, shared by parsing, look-up, writing and deleting,
// so that they agree on what a duplicate is.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split its line and let the text
// after it read back as a key or section of its own.
QByteArray oneLine(const QString& text)
{
    // Replacing after encoding is enough: CP1250 keeps ASCII bytes as they are, and the '?' put
    // for other characters is no line break.
    QByteArray bytes = Cp1250::encode(text);
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

} // namespace

QString SettingsFile::applicationDataFolder()
{
#ifdef Q_OS_WIN
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    // Never a folder relative to wherever the program was started.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/AppData/Roaming");
#else
    // A relative value is passed over like an empty one, since it would depend on the folder the
    // program was started in.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
#endif
    // cleanPath() drops a trailing slash from the variable's value, so the join does not double
    // it.
    return QDir::cleanPath(base) + QStringLiteral("/Brenik System/Corvald");
}

QString SettingsFile::defaultPath()
{
    return applicationDataFolder() + QStringLiteral("/config.txt");
}

bool SettingsFile::load()
{
    // Cleared before any check, so that every failing return below leaves an empty store and not
    // the settings of an earlier load.
    m_sections.clear();
    m_refused = false;
    // Looked at before it is opened: opening a pipe waits for a writer.
    const QFileInfo info(m_path);
    // A folder is let through here: open() then fails on it, and it does not count as refused.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        m_refused = true;
        return false;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes;
    switch (BoundedRead::readAll(file, MaxFileSize, &bytes)) {
    case BoundedRead::Outcome::Read:
        loadFromBytes(bytes);
        return true;
    case BoundedRead::Outcome::TooLarge:
        m_refused = true;
        return false;
    case BoundedRead::Outcome::Failed:
        break;
    }
    return false;
}

// Replaces the whole store. Comments, blank lines and skipped lines are not kept, so a later save
// writes the file without them.
void SettingsFile::loadFromBytes(const QByteArray& cp1250)
{
    m_sections.clear();
    // Points into m_sections, which may move when a section is added. That is sound because
    // sectionFor() is the only thing that adds one here, and its result replaces the pointer at
    // once.
    Section* current = nullptr;
    for (QByteArray line : cp1250.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = Cp1250::decode(std::string_view(line.constData(), std::size_t(line.size())));
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            if (close < 0)
                continue; // damaged section line: skipped
            // For "[ Main ]" the bracket is at 7, so six characters are taken and trimmed to
            // "Main". A section that appears twice is merged into its first place.
            current = &sectionFor(trimmed.mid(1, close - 1).trimmed());
            continue;
        }
        // Searched in the untrimmed text, because blanks in a value count: "a = b=c" gives the key
        // "a" and the value " b=c".
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0 || current == nullptr)
            continue; // not key=value, or a key before any section
        const QString key = text.left(eq).trimmed();
        const QString value = text.mid(eq + 1);
        bool replaced = false;
        for (auto& e : current->entries)
            if (sameName(e.key, key)) {
                e.value = value; // a duplicate key: the last one wins
                replaced = true;
                break;
            }
        if (!replaced)
            current->entries.push_back({key, value});
    }
}

QByteArray SettingsFile::toBytes() const
{
    QByteArray out;
    for (const auto& s : m_sections) {
        // The CR LF written here is what loadFromBytes() takes apart again, by splitting at LF and
        // dropping one CR.
        out += '[' + oneLine(s.name) + "]\r\n";
        for (const auto& e : s.entries)
            out += oneLine(e.key) + '=' + oneLine(e.value) + "\r\n";
        out += "\r\n";
    }
    return out;
}

bool SettingsFile::SaveSettingsFile(QString* error) const
{
    if (m_refused) {
        if (error)
            *error = Texts::format(692, int(MaxFileSize / (1024 * 1024)));
        return false;
    }
    // Create the folder level by level; stop at the first level that cannot be made.
    const QString folder = QFileInfo(m_path).absolutePath();
    // "/home/u" splits into "", "home" and "u", so the levels tried are "", "/home" and "/home/u".
    const QStringList parts = folder.split(u'/');
    QString level;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        level += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (level.isEmpty() || level.endsWith(u':'))
            continue; // the root, or a drive on Windows
        // The reason is not reported here: the save below then fails for want of the folder and
        // puts its own cause in *error.
        if (!QFileInfo::exists(level) && !QDir().mkdir(level))
            break;
    }

    return SafeSave::save(m_path, toBytes(), error);
}

const SettingsFile::Section* SettingsFile::findSection(const QString& name) const
{
    for (const auto& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

// Finds the section or adds it at the end. The reference holds only until the next section is
// added or erased, as the vector may move its elements.
SettingsFile::Section& SettingsFile::sectionFor(const QString& name)
{
    for (auto& s : m_sections)
        if (sameName(s.name, name))
            return s;
    m_sections.push_back({name, {}});
    return m_sections.back();
}

// Gives null for a missing section as well as a missing key, so readers treat both alike. The
// pointer must not be kept across a change to the store.
const SettingsFile::Entry* SettingsFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const auto& e : s->entries)
        if (sameName(e.key, key))
            return &e;
    return nullptr;
}

QString SettingsFile::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    const Entry* e = findEntry(section, key);
    // A key stored with an empty value gives that empty text, not the default.
    return e ? e->value : defaultValue;
}

int SettingsFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Entry* e = findEntry(section, key);
    if (!e)
        return defaultValue;
    bool ok = false;
    // " 42 " reads as 42, while "", "12px" and "3000000000", which is too large for an int, leave
    // ok false and give the default.
    const int value = e->value.trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool SettingsFile::ReadYesNo(const QString& section, const QString& key, bool defaultValue) const
{
    const Entry* e = findEntry(section, key);
    // Compared untrimmed and with case, unlike the numbers above: " Tak" and "tak" both read as
    // false, even when the default is true.
    return e ? e->value == QStringLiteral("Tak") : defaultValue;
}

void SettingsFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section& s = sectionFor(section);
    for (auto& e : s.entries)
        if (sameName(e.key, key)) {
            // Only the value changes; the key keeps its place and the case it was first stored
            // with.
            e.value = value;
            return;
        }
    s.entries.push_back({key, value});
}

void SettingsFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void SettingsFile::WriteYesNo(const QString& section, const QString& key, bool value)
{
    // These words are stored data that ReadYesNo() compares against, so they must not follow the
    // program's language.
    writeString(section, key, value ? QStringLiteral("Tak") : QStringLiteral("Nie"));
}

bool SettingsFile::hasKey(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList SettingsFile::sectionKeys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            keys << e.key;
    return keys;
}

QStringList SettingsFile::sections() const
{
    QStringList names;
    for (const auto& s : m_sections)
        names << s.name;
    return names;
}

void SettingsFile::eraseSection(const QString& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
}

// A section that loses its last key stays in the store and is still saved as a bare heading;
// eraseSection() removes the heading too.
void SettingsFile::deleteKey(const QString& section, const QString& key)
{
    for (auto& s : m_sections)
        if (sameName(s.name, section))
            std::erase_if(s.entries, [&](const Entry& e) { return sameName(e.key, key); });
}
