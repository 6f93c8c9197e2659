/*
 * Saves sheets as settings files named after time, counter, version and identifier, and keeps the
 * folder down to the newest ones. write() claims a free name, lets QelFileWriter fill it, records
 * the path and then prunes. fileName() and the pattern in ownName() are two sides of one naming
 * rule: parseFileName() and prune() recognise a backup by that pattern, so a change to one needs
 * the other changed too.
 */
#include "core/sheet/SheetBackup.h"
#include "core/language/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Fixed width with the largest unit first, so comparing two such times as text also orders them in
// time; prune() relies on it. It has no colon, which Windows refuses in names.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString Unnamed = QStringLiteral("bez-nazwy");
// More backups than this in one second means something else is wrong.
constexpr int MaxPerSecond = 1000;

// The names this class gives: time, an optional counter, an optional
// version, the identifier. Names without a version (older backups) match too.
const QRegularExpression& ownName()
{
    // For "<time>-2+v2.7_Gate.qel" the groups are the time, "2", "2.7" and "Gate". The version
    // part admits no underscore, so the next one starts the identifier, which may hold more of
    // them. Four counter digits are enough for MaxPerSecond.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:-(\\d{1,4}))?(?:\\+v([0-9A-Za-z.-]{1,"
                       "16}))?_(.+)\\.qel$"));
    return pattern;
}

bool refusedInFileNames(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return refused.contains(c);
}

bool isControl(QChar c)
{
    // Format characters are invisible marks such as zero-width joiners, which would make two
    // different names look alike.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

// A keep below 1 counts as 1, so pruning cannot be set to leave nothing.
SheetBackup::SheetBackup(const QString& folder, int keep) : m_folder(folder), m_keep(std::max(1, keep)) {}

QString SheetBackup::defaultFolder()
{
#ifdef Q_OS_WIN
    // Copies of whole reads are this machine's, not the roaming profile's.
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/AppData/Local");
#else
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value would make the folder depend on the current directory, so it is ignored
    // just like an empty one.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
#endif
    return QDir::cleanPath(base) + QStringLiteral("/Brenik System/Corvald/backups");
}

QString SheetBackup::safeIdentifier(const QString& identifier)
{
    QString text;
    text.reserve(identifier.size());
    for (const QChar c : identifier) {
        if (isControl(c))
            text.append(u' ');
        else if (refusedInFileNames(c))
            text.append(u'_');
        else
            text.append(c);
    }
    // Has to come before the dots are stripped, or a leading space would shield a dot. With the
    // replacements above, " .Gate:1/2" becomes ".Gate_1_2" here and "Gate_1_2" after the loop.
    text = text.simplified();
    // A leading dot hides a file on some systems; ".." must never look like a folder.
    while (text.startsWith(u'.'))
        text = text.mid(1).trimmed();
    if (text.size() > MaxIdentifierLength) {
        text.truncate(MaxIdentifierLength);
        // The length counts UTF-16 units, so the cut can fall inside a surrogate pair; the lone
        // first half is dropped. The trim after it removes a space the cut may have left at the
        // end.
        if (text.back().isHighSurrogate())
            text.chop(1);
        text = text.trimmed();
    }
    return text.isEmpty() ? Unnamed : text;
}

QString SheetBackup::safeVersion(const QString& version)
{
    // A version is taken whole or not at all: "2.7 beta" gives an empty string because of its
    // space. The length limit is also written in the pattern of ownName().
    if (version.isEmpty() || version.size() > MaxVersionLength)
        return {};
    for (const QChar c : version)
        if (!(c.isDigit() || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z') ||
              (c.toLatin1() >= 'a' && c.toLatin1() <= 'z') || c == u'.' || c == u'-'))
            return {};
    return version;
}

QString SheetBackup::fileName(const QDateTime& when, const QString& identifier, int counter,
                              const QString& version)
{
    // The C locale keeps the digits the same whatever the user's language, so the name can be
    // matched again.
    QString name = QLocale::c().toString(when, TimeFormat);
    if (counter > 1)
        name += u'-' + QString::number(counter);
    const QString v = safeVersion(version);
    if (!v.isEmpty())
        name += QStringLiteral("+v") + v;
    return name + u'_' + safeIdentifier(identifier) + QStringLiteral(".qel");
}

bool SheetBackup::parseFileName(const QString& name, NameParts* parts)
{
    const QRegularExpressionMatch match = ownName().match(name);
    if (!match.hasMatch())
        return false;
    // The pattern checks only for digits; a month of 13 passes it and is stopped here. parts is
    // filled only after both checks.
    const QDateTime when = QLocale::c().toDateTime(match.captured(1), TimeFormat);
    if (!when.isValid())
        return false;
    parts->when = when;
    // A name without a counter is the first of its second, as fileName() writes it.
    parts->counter = match.capturedLength(2) > 0 ? match.captured(2).toInt() : 1;
    parts->version = match.captured(3);
    parts->identifier = match.captured(4);
    return true;
}

bool SheetBackup::write(const SettingsSheet& sheet, const QDateTime& when, const QString& version)
{
    m_error.clear();
    const QDateTime time = when.isValid() ? when : QDateTime::currentDateTime();
    const QDir folder(m_folder);
    if (!folder.mkpath(QStringLiteral("."))) {
        m_error = Texts::format(509, qUtf8Printable(QDir::toNativeSeparators(m_folder)));
        return false;
    }

    // The name is claimed by creating it empty, only if no file has it, so
    // no earlier backup (or anything else) is ever replaced; the writer then
    // replaces the empty file whole.
    const QString identifier = sheet.Identifier.toString();
    QString target;
    // A second backup with the same time, version and identifier finds the first name taken and
    // gets "-2". Backups that differ in version or identifier have different names and need no
    // counter.
    for (int counter = 1; counter <= MaxPerSecond && target.isEmpty(); ++counter) {
        const QString candidate = folder.filePath(fileName(time, identifier, counter, version));
        QFile claim(candidate);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            claim.close();
            target = candidate;
        } else if (!QFileInfo::exists(candidate)) {
            // Creation failed though no file has the name, so the name is not the obstacle and
            // trying further counters would not help.
            m_error = Texts::format(510, qUtf8Printable(claim.errorString() + Texts::text(176) +
                                                        QDir::toNativeSeparators(candidate)));
            return false;
        }
    }
    if (target.isEmpty()) {
        m_error = Texts::text(511);
        return false;
    }
    QString failure;
    if (!QelFileWriter::write(target, sheet, &failure)) {
        // Removes the claimed name, which would otherwise stay as an empty file and count as a
        // backup.
        QFile::remove(target);
        m_error = Texts::format(512, qUtf8Printable(failure));
        return false;
    }
    // Set before pruning, because prune() spares the file at m_path. A failed write leaves the
    // earlier path in place.
    m_path = target;
    prune();
    return true;
}

void SheetBackup::prune()
{
    struct Backup
    {
        QString time;
        int counter;
        QString path;
    };
    QList<Backup> backups;
    const QDir folder(m_folder);
    // Links are never followed nor removed: only plain files this class named.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch match = ownName().match(file.fileName());
        if (!match.hasMatch())
            continue;
        const int counter = match.capturedLength(2) > 0 ? match.captured(2).toInt() : 1;
        backups.append({match.captured(1), counter, file.absoluteFilePath()});
    }
    if (backups.size() <= m_keep)
        return;
    // Newest first. Counters are compared as numbers, since as text "10" would sort before "9";
    // the path settles what is left, so the order is definite.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        if (a.time != b.time)
            return a.time > b.time;
        if (a.counter != b.counter)
            return a.counter > b.counter;
        return a.path > b.path;
    });
    // Made absolute to match the listed paths, as m_folder may be relative.
    const QString written = QFileInfo(m_path).absoluteFilePath();
    // With keep 100 and 102 backups, indexes 100 and 101 are removed. If the file just written is
    // one of them it stays, and 101 remain.
    for (qsizetype i = m_keep; i < backups.size(); ++i)
        if (backups[i].path != written) // a clock set back must not cost the newest read
            QFile::remove(backups[i].path);
}
