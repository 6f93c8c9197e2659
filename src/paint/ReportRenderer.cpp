#include "paint/ReportRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

using Kind = ReportBand::Kind;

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

// Lays text out in lines of widthPx, long words broken where they must be;
// returns the height of the lines.
double layOut(QTextLayout& layout, Qt::Alignment alignment, double widthPx)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
    const QFont font = reportFont(text.fontSize);
    double px = QFontMetricsF(font, m_device).height(); // an empty cell keeps one line
    if (!value.isEmpty()) {
        QTextLayout layout(value, font, m_device);
        px = std::max(px, layOut(layout, text.alignment, (text.width - 2 * GapX) * m_pxPerMmX));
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

    m_pages = {QList<Placed>()};
    double y = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const ReportRow& row = rows.at(i);
        double need = rowHeight(i);
        // A header stays with the first row of its table.
        const bool header = bands.at(row.band).kind == Kind::Header;
        if (header && i + 1 < int(rows.size()) && rows.at(i + 1).headerRow == i)
            need += rowHeight(i + 1);
        if (y + need > bottom && !m_pages.last().isEmpty()) {
            m_pages.append(QList<Placed>());
            y = 0;
            if (!header && row.headerRow >= 0) {
                m_pages.last().append({row.headerRow, y});
                y += rowHeight(row.headerRow);
            }
        }
        m_pages.last().append({i, y});
        y += rowHeight(i);
    }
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
            const QFont font = reportFont(t.fontSize);
            QTextLayout layout(value, font, m_device);
            const double textPx = layOut(layout, t.alignment, cell.width() - 2 * GapX * m_pxPerMmX);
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
    for (const Placed& placed : m_pages.at(page)) {
        const ReportRow& row = rows.at(placed.row);
        paintBand(painter, bands.at(row.band), row.texts, placed.top, rowHeight(placed.row));
    }
    const int footer = m_content.layout().footerBand();
    if (footer >= 0)
        paintBand(painter, bands.at(footer), m_content.footerTexts(page + 1),
                  ReportLayout::ContentHeight - m_footerHeight, m_footerHeight);
}

bool ReportRenderer::render(QPagedPaintDevice& device)
{
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paginate(&device);
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        paintPage(painter, page);
    }
    return painter.end();
}
