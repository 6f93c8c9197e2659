/*
 * Builds the whole list as one string in memory and encodes it at the end. Header and slots, in
 * ascending order, go through the same row lambda, which passes every cell to field(), so quoting
 * is decided in one place.
 */
#include "core/sheet/SheetCsvExport.h"

#include <QStringList>

#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace SheetCsvExport {

QString field(const QString& text, QChar separator)
{
    const bool needs = text.contains(separator) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r') ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needs)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray write(const SettingsSheet& sheet, const SheetCsvColumns::Names& names, QChar separator, bool all)
{
    QString text;
    text.reserve(64 + (all ? SettingsSheet::RemoteCount : sheet.countOccupied()) * 80);
    auto row = [&](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += separator;
            text += field(fields[i], separator);
        }
        text += QStringLiteral("\r\n");
    };
    row(QStringList(names.headers.begin(), names.headers.end()));
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        const RemoteRecord& r = sheet.Remotes[std::size_t(slot)];
        if (r.isEmpty()) {
            // Nine fields keep the row as wide as the header. SheetCsvImport skips such a row when
            // rows go into their slots, since its serial, buttons, lock and counter are blank.
            if (all)
                row({QString::number(slot + 1), {}, r.Description.toString(), {}, {}, {}, {}, {}, {}});
            continue;
        }
        QStringList fields{QString::number(slot + 1), FormatSerial(r.SerialWord), r.Description.toString()};
        // Only the low four bits have a place in the list: a mask of 0x15 is written as "1 3".
        for (std::uint16_t mask : r.ButtonChannels)
            fields << SheetCsvColumns::channelList(mask & 0x0Fu);
        fields << (r.isCopyLocked() ? names.yes : names.no) << QString::number(r.Counter);
        row(fields);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace SheetCsvExport
