#pragma once

#include <QList>
#include <QPageLayout>

#include "core/report/ReportContent.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// Paints a prepared report, one routine for every device (the preview's
// printer, a real printer, a PDF writer). Bands are stacked from the top of
// the page's printable area; each grows to its tallest wrapped text; a band
// that does not fit starts a new page, and a table that continues there
// gets its header again. The page footer sits at the bottom of every page.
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
    // Sets the device's page layout, paginates and paints every page; false
    // when the device cannot be painted on.
    bool render(QPagedPaintDevice& device);

private:
    struct Placed
    {
        int row;
        double top; // millimetres from the top of the printable area
    };

    double rowHeight(int row) const;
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
    QList<QList<Placed>> m_pages;
};
