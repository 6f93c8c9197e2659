/*
 * Places the measured rows in one pass, keeping the height used so far in y and looking ahead
 * along each row's keep-with-next chain before choosing the page.
 */
#include "core/report/ReportPages.h"

#include <algorithm>

#include "core/report/ReportContent.h"

namespace ReportPages {

QList<QList<Placed>> breakIntoPages(const ReportContent& content, const QList<double>& rowHeights,
                                    double pageHeight)
{
    const QList<ReportRow>& rows = content.rows();
    const QList<ReportBand>& bands = content.layout().bands();
    const int count = int(std::min(rows.size(), rowHeights.size()));
    auto keptWithNext = [&](int row) { return bands.at(rows.at(row).band).keepWithNext; };

    QList<QList<Placed>> pages = {QList<Placed>()};
    double y = 0;
    for (int i = 0; i < count; ++i) {
        const ReportRow& row = rows.at(i);
        // The row and every row it is kept with must fit together.
        double need = rowHeights.at(i);
        // Rows of 8, 6 and 6 mm, the first two kept, need 20 together: at y 260 of 270 the first
        // already moves.
        for (int next = i; keptWithNext(next) && next + 1 < count; ++next)
            need += rowHeights.at(next + 1);
        if (need > pageHeight)
            need = rowHeights.at(i); // a chain no page holds breaks where it must
        // A row taller than the page stays on a page still empty, so no blank page precedes it.
        if (y + need > pageHeight && !pages.last().isEmpty()) {
            pages.append(QList<Placed>());
            y = 0;
            // A header that moves is placed below in its own turn; repeating it here would print
            // it twice.
            const bool isHeader = bands.at(row.band).kind == ReportBand::Kind::Header;
            if (!isHeader && row.headerRow >= 0 && row.headerRow < count) {
                pages.last().append({row.headerRow, y});
                y += rowHeights.at(row.headerRow);
            }
        }
        pages.last().append({i, y});
        y += rowHeights.at(i);
    }
    return pages;
}

} // namespace ReportPages
