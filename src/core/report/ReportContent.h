#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include "core/report/ReportLayout.h"
#include "core/report/ReportRow.h"

class SettingsSheet;

// A report prepared from a sheet: the layout and, in printing order, every
// band it prints with its values, as the sheet was at that moment. Pages
// are the painter's: it measures the rows and breaks them into pages.
class ReportContent
{
public:
    // Fills the layout's bands from sheet; printedAt gives the footer's
    // date and time.
    static ReportContent prepare(const ReportLayout& layout, const SettingsSheet& sheet,
                                 const QDateTime& printedAt);

    const ReportLayout& layout() const { return m_layout; }
    const QList<ReportRow>& rows() const { return m_rows; }
    // The page footer's texts on page (counted from 1); empty without a footer.
    QStringList footerTexts(int page) const;

    // text with each "[name]" whose value lookup knows replaced by that value;
    // other bracketed names stay as they are.
    template <typename Lookup> static QString expand(const QString& text, Lookup lookup);

private:
    ReportLayout m_layout;
    QList<ReportRow> m_rows;
    QStringList m_footer; // date and time filled, the page number not
};

template <typename Lookup> QString ReportContent::expand(const QString& text, Lookup lookup)
{
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        result += text.mid(from, open - from);
        const QString name = text.mid(open + 1, close - open - 1);
        QString value;
        if (lookup(name, value))
            result += value;
        else
            result += text.mid(open, close - open + 1);
        from = close + 1;
    }
    result += text.mid(from);
    return result;
}
