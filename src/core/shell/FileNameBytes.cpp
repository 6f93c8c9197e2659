/*
 * Finds and names files whose names are not valid UTF-8. sequenceAt() alone decides what counts as
 * valid: isValidUtf8() walks a name with it to pick the entries undecodedEntries() returns, and
 * escaped() walks the same way to write out the bytes it turns down. undecodedPath() joins the
 * two, matching the text Qt gave for a name against those entries and answering with the escaped
 * form.
 */
#include "core/shell/FileNameBytes.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

// The length of the valid UTF-8 sequence at i, or 0 when it is not one.
qsizetype sequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto byte = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t code = 0;
    // C0 and C1 could only start overlong two-byte forms, so with them left out a two-byte
    // sequence needs no check for shortness below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Also keeps the loop below from reading past the end of the name.
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    const bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    // E0 80 80 gives code 0, below 0x800, and ED A0 80 gives 0xD800, a surrogate: both pass the
    // bit tests above and are turned down here.
    if (!shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

[[maybe_unused]] bool isValidUtf8(QByteArrayView bytes) // a Windows name is UTF-16: never needed there
{
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = sequenceAt(bytes, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

} // namespace

namespace FileNameBytes {

QString escaped(QByteArrayView name)
{
    QString out;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n = sequenceAt(name, i);
        if (n == 0) {
            out += QStringLiteral("\\x") +
                   QStringLiteral("%1")
                       .arg(static_cast<unsigned char>(name[i]), 2, 16, QLatin1Char(u'0'))
                       .toUpper();
            // Steps over one byte only, so a valid sequence right after it is still found: E2 82
            // 41 comes out as \xE2\x82A.
            ++i;
            continue;
        }
        out += QString::fromUtf8(name.sliced(i, n));
        i += n;
    }
    return out;
}

std::vector<Entry> undecodedEntries(const QString& folder)
{
    std::vector<Entry> found;
#ifndef Q_OS_WIN
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return found;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArrayView name(e->d_name);
        if (isValidUtf8(name))
            continue;
        struct stat st
        {
        };
        // Flag 0 follows links, so a link to a folder counts as a folder; an entry that cannot be
        // examined does not.
        const bool folderEntry = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        found.push_back({QFile::decodeName(e->d_name), escaped(name), folderEntry});
    }
    ::closedir(dir);
#else
    Q_UNUSED(folder);
#endif
    return found;
}

QString undecodedPath(const QString& path)
{
    // A path that exists may truly have U+FFFD in its name, and needs no other text.
    if (!path.contains(QChar::ReplacementCharacter) || QFileInfo::exists(path))
        return {};
    const QFileInfo info(path);
    // Different bytes can decode to the same text; the first match in the folder's own order is
    // taken.
    for (const Entry& e : undecodedEntries(info.path()))
        if (e.decoded == info.fileName()) {
            // Cut from path itself, so the folder part keeps the caller's spelling; for a bare
            // name info.path() would add a "." that was not there.
            const QString folder = path.left(path.size() - info.fileName().size());
            return folder + e.escaped;
        }
    return {};
}

} // namespace FileNameBytes
