/*
 * Turns a layout and a sheet into the list of rows to print, by walking the bands once in order.
 * Titles and headers give one row each, and a data band gives one per record, with the variables
 * moved on after each row. Footer texts are kept apart with date and time filled in, and
 * footerTexts() adds the number for each page asked for. The cursors are reset before the walk,
 * since the values depend on how far they have moved.
 */
#include "core/report/ReportContent.h"

#include "core/report/ReportVariables.h"
#include "core/sheet/SettingsSheet.h"

namespace {

using DataSet = ReportBand::DataSet;
using Kind = ReportBand::Kind;

QStringList fill(const ReportBand& band, const ReportVariables& variables)
{
    QStringList texts;
    for (const ReportText& t : band.texts) {
        if (!t.expression) {
            texts.append(t.text);
            continue;
        }
        texts.append(ReportContent::expand(t.text, [&variables](const QString& name, QString& value) {
            QVariant v;
            // False makes expand() keep the name with its brackets in the text.
            if (!variables.GetValue(name, v))
                return false;
            value = v.toString();
            return true;
        }));
    }
    return texts;
}

} // namespace

ReportContent ReportContent::prepare(const ReportLayout& layout, const SettingsSheet& sheet,
                                     const QDateTime& printedAt)
{
    ReportContent content;
    content.m_layout = layout;
    ReportVariables variables(sheet);
    variables.ResetChannelCursor();
    variables.ResetReportCursors();

    int pendingHeader = -1; // a header belongs to the data band right after it
    const QList<ReportBand>& bands = layout.bands();
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const ReportBand& band = bands.at(i);
        switch (band.kind) {
        case Kind::PageFooter: {
            const QString date = printedAt.toString(QStringLiteral("dd.MM.yyyy"));
            const QString time = printedAt.toString(QStringLiteral("HH:mm:ss"));
            // "[Page#]" is not answered here, so expand() leaves it standing for footerTexts() to
            // fill.
            for (const ReportText& t : band.texts)
                content.m_footer.append(
                    !t.expression ? t.text : expand(t.text, [&](const QString& name, QString& value) {
                        if (name == QLatin1String("Date"))
                            value = date;
                        else if (name == QLatin1String("Time"))
                            value = time;
                        else
                            return false;
                        return true;
                    }));
            continue;
        }
        case Kind::ReportTitle:
            content.m_rows.append({int(i), -1, fill(band, variables)});
            pendingHeader = -1;
            continue;
        case Kind::Header:
            // Taken before the append, so it is the index the header row is about to get: with two
            // rows in the list the header becomes row 2.
            pendingHeader = int(content.m_rows.size());
            content.m_rows.append({int(i), -1, fill(band, variables)});
            continue;
        case Kind::MasterData:
            break;
        }
        // The title data sets print a single row. A count of 0 remotes gives no rows, but the
        // header above them stays in the list.
        int count = 1;
        if (band.dataSet == DataSet::Remotes)
            count = variables.OccupiedCount();
        else if (band.dataSet == DataSet::Channels)
            count = SettingsSheet::ChannelCount;
        for (int row = 0; row < count; ++row) {
            // The texts are filled before the cursor moves; the other way round the first record
            // would be skipped.
            content.m_rows.append({int(i), pendingHeader, fill(band, variables)});
            if (band.dataSet == DataSet::Remotes)
                variables.NextRemote();
            else if (band.dataSet == DataSet::Channels)
                variables.NextChannel();
        }
        // Otherwise the channel title, a data band with no header of its own, would carry the
        // header of the remotes table.
        pendingHeader = -1;
    }
    return content;
}

QStringList ReportContent::footerTexts(int page) const
{
    QStringList texts;
    // Expands into a new list and leaves m_footer as it is, so the placeholder is there again for
    // the next page.
    for (const QString& t : m_footer)
        texts.append(expand(t, [page](const QString& name, QString& value) {
            if (name != QLatin1String("Page#"))
                return false;
            value = QString::number(page);
            return true;
        }));
    return texts;
}
