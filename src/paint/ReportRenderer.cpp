#include "paint/ReportRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "core/report/ReportPages.h"

namespace {

// A text's distance from its cell's edges, as the original engine keeps it.
constexpr double GapX = 0.5;
constexpr double GapY = 0.3;
constexpr double LineWidth = 0.2;

QFont reportFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

// The font a text is painted in: a single-line text too wide for widthPx at
// its size is made smaller until it fits, down to a size still read.
QFont cellFont(const ReportText& text, const QString& value, double widthPx, QPaintDevice* device)
{
    QFont font = reportFont(text.fontSize);
    if (!text.singleLine || value.isEmpty())
        return font;
    const double advance = QFontMetricsF(font, device).horizontalAdvance(value);
    if (advance <= widthPx)
        return font;
    constexpr double SmallestPoints = 6;
    // In tenths of a point, from the size the width suggests down to the
    // first that fits as measured (hinting does not scale quite linearly).
    double points = std::max(SmallestPoints, std::floor(text.fontSize * widthPx / advance * 10) / 10);
    font.setPointSizeF(points);
    while (points > SmallestPoints && QFontMetricsF(font, device).horizontalAdvance(value) > widthPx) {
        points = std::max(SmallestPoints, points - 0.1);
        font.setPointSizeF(points);
    }
    return font;
}

// Lays text out in lines of widthPx, long words broken where they must be
// (single-line texts only where even their smallest font is too wide);
// returns the height of the lines.
double layOut(QTextLayout& layout, const ReportText& text, double widthPx, QPaintDevice* device)
{
    QTextOption option(text.alignment & Qt::AlignHorizontal_Mask);
    const bool fits = QFontMetricsF(layout.font(), device).horizontalAdvance(layout.text()) <= widthPx;
    option.setWrapMode(text.singleLine && fits ? QTextOption::NoWrap
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

ReportRenderer::ReportRenderer(ReportContent content) : m_content(std::move(content)) {}

QPageLayout ReportRenderer::pageLayout()
{
    const double m = ReportLayout::Margin;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Millimeter);
}

double ReportRenderer::textHeight(const ReportText& text, const QString& value) const
{
    const double widthPx = (text.width - 2 * GapX) * m_pxPerMmX;
    // An empty cell keeps one line of its font's size.
    double px = QFontMetricsF(reportFont(text.fontSize), m_device).height();
    if (!value.isEmpty()) {
        QTextLayout layout(value, cellFont(text, value, widthPx, m_device), m_device);
        px = std::max(px, layOut(layout, text, widthPx, m_device));
    }
    return px / m_pxPerMmY + 2 * GapY;
}

double ReportRenderer::bandHeight(const ReportBand& band, const QStringList& texts) const
{
    double height = band.height;
    for (qsizetype i = 0; i < band.texts.size(); ++i)
        height = std::max(height, band.texts.at(i).top + textHeight(band.texts.at(i), texts.value(i)));
    return height;
}

double ReportRenderer::rowHeight(int row) const
{
    return m_rowHeights.value(row);
}

void ReportRenderer::paginate(QPaintDevice* device)
{
    m_device = device;
    m_pxPerMmX = device->logicalDpiX() / 25.4;
    m_pxPerMmY = device->logicalDpiY() / 25.4;
    const QList<ReportRow>& rows = m_content.rows();
    const QList<ReportBand>& bands = m_content.layout().bands();

    m_rowHeights.clear();
    for (const ReportRow& row : rows)
        m_rowHeights.append(bandHeight(bands.at(row.band), row.texts));
    const int footer = m_content.layout().footerBand();
    m_footerHeight = footer < 0 ? 0 : bandHeight(bands.at(footer), m_content.footerTexts(1));
    const double bottom = ReportLayout::ContentHeight - m_footerHeight;

    m_pages = ReportPages::breakIntoPages(m_content, m_rowHeights, bottom);
}

void ReportRenderer::paintBand(QPainter& painter, const ReportBand& band, const QStringList& texts,
                               double top, double height) const
{
    QPen pen(Qt::black);
    pen.setWidthF(LineWidth * m_pxPerMmX);
    for (qsizetype i = 0; i < band.texts.size(); ++i) {
        const ReportText& t = band.texts.at(i);
        const QRectF cell(t.left * m_pxPerMmX, (top + t.top) * m_pxPerMmY, t.width * m_pxPerMmX,
                          (height - t.top) * m_pxPerMmY);
        const QString value = texts.value(i);
        if (!value.isEmpty()) {
            const double widthPx = cell.width() - 2 * GapX * m_pxPerMmX;
            QTextLayout layout(value, cellFont(t, value, widthPx, m_device), m_device);
            const double textPx = layOut(layout, t, widthPx, m_device);
            double y = cell.top() + GapY * m_pxPerMmY;
            if (t.alignment & Qt::AlignVCenter)
                y = cell.top() + std::max(0.0, (cell.height() - textPx) / 2);
            painter.save();
            painter.setClipRect(cell);
            layout.draw(&painter, QPointF(cell.left() + GapX * m_pxPerMmX, y));
            painter.restore();
        }
        painter.setPen(pen);
        if (t.lineTop)
            painter.drawLine(cell.topLeft(), cell.topRight());
        if (t.lineRight)
            painter.drawLine(cell.topRight(), cell.bottomRight());
    }
}

void ReportRenderer::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    const QList<ReportRow>& rows = m_content.rows();
    const QList<ReportBand>& bands = m_content.layout().bands();
    for (const ReportPages::Placed& placed : m_pages.at(page)) {
        const ReportRow& row = rows.at(placed.row);
        paintBand(painter, bands.at(row.band), row.texts, placed.top, rowHeight(placed.row));
    }
    const int footer = m_content.layout().footerBand();
    if (footer >= 0)
        paintBand(painter, bands.at(footer), m_content.footerTexts(page + 1),
                  ReportLayout::ContentHeight - m_footerHeight, m_footerHeight);
}

int ReportRenderer::pageOfRow(int row) const
{
    for (int page = 0; page < pageCount(); ++page)
        for (const ReportPages::Placed& placed : m_pages.at(page))
            if (placed.row == row)
                return page;
    return -1;
}

bool ReportRenderer::render(QPagedPaintDevice& device, const QPageRanges& pages)
{
    device.setPageLayout(pageLayout());
    paginate(&device);
    QList<int> printed;
    for (int page = 0; page < pageCount(); ++page)
        if (pages.isEmpty() || pages.contains(page + 1))
            printed.append(page);
    if (printed.isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, printed.at(i));
    }
    return painter.end();
}
