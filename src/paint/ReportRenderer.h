#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageRanges>

#include "core/report/ReportContent.h"
#include "core/report/ReportPages.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Paints a prepared report, one routine for every device (the preview's
// printer, a real printer, a PDF writer). Bands are stacked from the top of
// the page's printable area; each grows to its tallest wrapped text; the
// pages are broken as ReportPages says. The page footer sits at the bottom
// of every page.
class ReportRenderer
{
public:
    explicit ReportRenderer(ReportContent content);

    // A4 portrait with the report's margins.
    static QPageLayout pageLayout();

    // Breaks the rows into pages as their texts measure on device; painting
    // and the page count follow the last pagination.
    void paginate(QPaintDevice* device);
    int pageCount() const { return int(m_pages.size()); }
    // Paints page (counted from 0) on a painter open on the device last paginated for.
    void paintPage(QPainter& painter, int page) const;
    // The page (counted from 0) row is placed on; -1 for none.
    int pageOfRow(int row) const;
    // The row's height in millimetres, as its texts measured.
    double rowHeight(int row) const;
    // Sets the device's page layout, paginates and paints every page, or
    // only those of pages (counted from 1, as a print dialog's range) when it
    // names any; each keeps its own number in the footer. False when the
    // device cannot be painted on or the range holds none of the report's
    // pages (then the device is not opened).
    bool render(QPagedPaintDevice& device, const QPageRanges& pages = {});

private:
    double bandHeight(const ReportBand& band, const QStringList& texts) const;
    double textHeight(const ReportText& text, const QString& value) const;
    void paintBand(QPainter& painter, const ReportBand& band, const QStringList& texts, double top,
                   double height) const;

    ReportContent m_content;
    QPaintDevice* m_device = nullptr;
    double m_pxPerMmX = 1;
    double m_pxPerMmY = 1;
    QList<double> m_rowHeights;
    double m_footerHeight = 0;
    QList<QList<ReportPages::Placed>> m_pages;
};
