/*
 * Builds the fixed design of the sheet report: a list of bands in printing order, holding captions
 * from the language texts and bracketed variable names to be filled in later. Small helpers make
 * one text, one band, a table's header or its data row. sheetReport() makes each table's header
 * first and hands it to rows(), which copies its columns, so the widths are given in one place.
 * Captions are looked up on each call, so a layout keeps the wording it was built with.
 */
#include "core/report/ReportLayout.h"
#include "core/language/Texts.h"

namespace {

using Kind = ReportBand::Kind;
using DataSet = ReportBand::DataSet;

constexpr Qt::Alignment CentreTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment LeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment RightTop = Qt::AlignRight | Qt::AlignTop;

// Nine digits at 10 points with room to spare, "(M) 268435455" (the widest
// serial) nearly: where a font is wider the painter takes a smaller size.
constexpr double SerialWidth = 27;

// Top stays 0, the upper edge of the band, and no cell lines are set; a caller that needs either
// changes the returned text. expression marks a caption whose bracketed names are to be replaced.
ReportText text(double left, double width, double height, Qt::Alignment alignment, int fontSize,
                const QString& caption, bool expression = false)
{
    ReportText t;
    t.left = left;
    t.width = width;
    t.height = height;
    t.alignment = alignment;
    t.fontSize = fontSize;
    t.text = caption;
    t.expression = expression;
    return t;
}

ReportBand band(Kind kind, double top, double height, DataSet dataSet, QList<ReportText> texts)
{
    ReportBand b;
    b.kind = kind;
    b.top = top;
    b.height = height;
    b.dataSet = dataSet;
    b.texts = std::move(texts);
    return b;
}

// A table's header: each cell a line on its right, but the last.
ReportBand header(double top, const QList<std::pair<double, QString>>& cells)
{
    // Cells run from the left edge, each starting where the widths before it end: 15, 27 and 73
    // put the fourth at 115. At least one cell is required, because last() below needs an element.
    QList<ReportText> texts;
    double left = 0;
    for (const auto& [width, caption] : cells) {
        ReportText t = text(left, width, 6, Centre, 10, caption);
        t.lineRight = true;
        texts.append(t);
        left += width;
    }
    texts.last().lineRight = false;
    ReportBand b = band(Kind::Header, top, 4, DataSet::None, texts);
    b.keepWithNext = true; // never without its first row
    return b;
}

// A table's rows under the same columns: each cell lines on its top and
// right, the last only on its top.
ReportBand rows(double top, DataSet dataSet, const ReportBand& header, const QStringList& variables)
{
    // Left and width come from the header's texts, so captions and values stay aligned when a
    // width changes. variables must hold a name for every header cell, in the same order: at(i)
    // must not run past its end.
    QList<ReportText> texts;
    for (qsizetype i = 0; i < header.texts.size(); ++i) {
        const ReportText& column = header.texts.at(i);
        ReportText t = text(column.left, column.width, 6, LeftTop, 10,
                            QLatin1Char('[') + variables.at(i) + QLatin1Char(']'), true);
        t.lineTop = true;
        t.lineRight = i + 1 < header.texts.size();
        texts.append(t);
    }
    return band(Kind::MasterData, top, 4, dataSet, texts);
}

QString pair(const QString& first, const QString& second)
{
    // Both values go in at one pass, so a "%2" inside first would not be taken for a placeholder.
    return QStringLiteral("%1 %2").arg(first, second);
}

} // namespace

QString ReportLayout::reportName()
{
    return Texts::text(124);
}

ReportLayout ReportLayout::sheetReport()
{
    ReportLayout layout;
    QList<ReportBand>& b = layout.m_bands;
    // The title, and under it the identifier that names the receiver's settings.
    ReportText identifier = text(0, 190, 5, CentreTop, 10, QStringLiteral("[sheet_id]"), true);
    // Starts below the title's 10 mm and, 5 mm high, ends at 15, inside the band's 18.
    identifier.top = 10;
    b.append(band(Kind::ReportTitle, 0, 18, DataSet::None,
                  {text(0, 190, 10, CentreTop, 16, Texts::text(125)), identifier}));
    b.append(band(Kind::MasterData, 15, 8, DataSet::RemoteTitle,
                  {text(0, 190, 10, CentreTop, 12, QStringLiteral("[rem_title]"), true)}));
    // The header after it is kept with its first row too, so title, header and first row move to a
    // new page as one chain.
    b.last().keepWithNext = true;
    // The serial's column is wide enough for nine digits; the description's
    // gives up what it takes (its texts wrap).
    ReportBand remoteHeader = header(23, {{15, Texts::text(138)},
                                          {SerialWidth, pair(Texts::text(132), Texts::text(139))},
                                          {100 - SerialWidth, Texts::text(140)},
                                          {15, pair(Texts::text(133), QStringLiteral("1"))},
                                          {15, pair(Texts::text(134), QStringLiteral("2"))},
                                          {15, pair(Texts::text(135), QStringLiteral("3"))},
                                          {15, pair(Texts::text(136), QStringLiteral("4"))},
                                          {15, pair(Texts::text(137), Texts::text(141))}});
    b.append(remoteHeader);
    b.append(rows(27, DataSet::Remotes, remoteHeader,
                  {QStringLiteral("rem_lp"), QStringLiteral("rem_id"), QStringLiteral("rem_opis"),
                   QStringLiteral("rem_p1"), QStringLiteral("rem_p2"), QStringLiteral("rem_p3"),
                   QStringLiteral("rem_p4"), QStringLiteral("rem_blok")}));
    // Index 1 is the rem_id cell. This has to follow the append directly, while last() is still
    // the remotes' row band.
    b.last().texts[1].singleLine = true;
    b.append(band(Kind::MasterData, 31, 8, DataSet::ChannelTitle,
                  {text(0, 190, 10, CentreTop, 12, QStringLiteral("[chn_title]"), true)}));
    b.last().keepWithNext = true;
    // The widths add up to 190, the page's content width, as the eight columns of the remote table
    // do; a column made wider must take its space from another.
    const ReportBand channelHeader =
        header(39, {{15, Texts::text(142)}, {135, Texts::text(143)}, {40, Texts::text(144)}});
    b.append(channelHeader);
    b.append(rows(43, DataSet::Channels, channelHeader,
                  {QStringLiteral("chn_lp"), QStringLiteral("chn_opis"), QStringLiteral("chn_tryb")}));
    // Two halves of 95 mm share the line. The page number differs from page to page, so its name
    // stays in the text until a page is known.
    b.append(band(Kind::PageFooter, 47, 6, DataSet::None,
                  {text(0, 95, 5, LeftTop, 8, QStringLiteral("[Date] [Time]"), true),
                   text(95, 95, 5, RightTop, 8, Texts::text(419) + QStringLiteral(": [Page#]"), true)}));
    return layout;
}

int ReportLayout::footerBand() const
{
    for (qsizetype i = 0; i < m_bands.size(); ++i)
        if (m_bands.at(i).kind == ReportBand::Kind::PageFooter)
            return int(i);
    return -1;
}
