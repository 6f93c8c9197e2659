#pragma once

#include <QList>

class ReportContent;

// Where a prepared report's rows go, once the painter has measured them: the
// page and the distance from the top of the page's printable area of every
// row, in millimetres. A row that does not fit starts a new page; a row kept
// with the next one (a table's title, its header) moves there with what it
// is kept with, unless that chain alone is taller than a page; a table that
// continues on a new page gets its header again at the top.
namespace ReportPages {

struct Placed
{
    int row;
    double top;
};

// rowHeights holds one height per row of content; pageHeight is the height
// left for rows on a page (above the footer). Always at least one page.
QList<QList<Placed>> breakIntoPages(const ReportContent& content, const QList<double>& rowHeights,
                                    double pageHeight);

} // namespace ReportPages
