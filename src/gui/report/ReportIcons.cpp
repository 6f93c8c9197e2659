/*
 * Draws the report window's tool-bar icons with painter calls, without image files. Each public
 * function passes a drawing lambda to drawn(), which wraps it in a QIcon with a DrawnIcon engine.
 * The engine runs the lambda again for each size and mode asked for, after paint() has scaled the
 * 20 x 20 grid to the target.
 */
#include "gui/report/ReportIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Ink(0x33, 0x44, 0x55);
const QColor Paper(0xfa, 0xfa, 0xfa);
const QColor Accent(0x2a, 0x6f, 0xb8);
const QColor Warning(0xc0, 0x39, 0x2b);

// A picture painted on a 20 x 20 grid, at whatever size it is asked for.
class DrawnIcon : public QIconEngine
{
public:
    explicit DrawnIcon(std::function<void(QPainter&)> draw) : m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The lambdas change pen, brush and font freely; save() and restore() keep that and the
        // scaling from the caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // A 40 x 40 target gives a factor of 2, so grid point (10, 10) lands 20 pixels from each
        // edge.
        painter->scale(rect.width() / 20.0, rect.height() / 20.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        m_draw(*painter);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap has undefined contents, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new DrawnIcon(m_draw); }

private:
    std::function<void(QPainter&)> m_draw;
};

QIcon drawn(std::function<void(QPainter&)> draw)
{
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIcon(std::move(draw)));
}

// Leaves its pen and brush set; print() draws the printer's body with the pen left here.
void sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
}

// The two directions mirror each other about x = 10: tip 16 and 4, back 7 and 13, tail 3 and 17.
void arrow(QPainter& p, bool right)
{
    QPainterPath path;
    const double tip = right ? 16 : 4;
    const double back = right ? 7 : 13;
    const double tail = right ? 3 : 17;
    path.moveTo(tip, 10);
    path.lineTo(back, 3);
    path.lineTo(back, 7);
    path.lineTo(tail, 7);
    path.lineTo(tail, 13);
    path.lineTo(back, 13);
    path.lineTo(back, 17);
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Accent);
    p.drawPath(path);
}

} // namespace

namespace ReportIcons {

QIcon print()
{
    return drawn([](QPainter& p) {
        // Order matters: the body covers the lower edge of the back sheet, and the front sheet
        // then covers part of the body.
        sheet(p, QRectF(5.5, 2.5, 9, 6));
        p.setBrush(Ink.lighter(170));
        p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
        sheet(p, QRectF(5.5, 11.5, 9, 6.5));
        p.setPen(QPen(Ink, 0.8));
        p.drawLine(QPointF(7, 14), QPointF(13, 14));
        p.drawLine(QPointF(7, 16), QPointF(12, 16));
    });
}

QIcon pdf()
{
    return drawn([](QPainter& p) {
        sheet(p, QRectF(3.5, 1.5, 13, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(Warning);
        p.drawRect(QRectF(2, 9, 16, 7));
        QFont font = p.font();
        // Pixels are grid units here, so the caption scales with the icon.
        font.setPixelSize(6);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 9, 16, 7), Qt::AlignCenter, QStringLiteral("PDF"));
    });
}

QIcon exit()
{
    return drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        p.drawRect(QRectF(2.5, 2.5, 9, 15));
        p.setPen(QPen(Warning, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 10), QPointF(17, 10));
        p.drawLine(QPointF(14, 7), QPointF(17, 10));
        p.drawLine(QPointF(14, 13), QPointF(17, 10));
    });
}

QIcon prior()
{
    return drawn([](QPainter& p) { arrow(p, false); });
}

QIcon next()
{
    return drawn([](QPainter& p) { arrow(p, true); });
}

} // namespace ReportIcons
