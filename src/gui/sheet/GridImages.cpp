/*
 * Paints the small pictures on demand and keeps each finished pixmap. image() turns away unknown
 * indexes, looks in a cache that lives as long as the program and calls draw() only on a miss.
 * draw() prepares a transparent pixmap and hands its painter to one of the three helpers, which
 * work in 16 x 16 logical units whatever the scale.
 */
#include "gui/sheet/GridImages.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// One colour per channel, told apart also by its number.
const QColor ChannelColours[4] = {QColor(40, 150, 60), QColor(40, 100, 180), QColor(210, 120, 20),
                                  QColor(160, 60, 150)};
const QColor Grey(120, 124, 130);
const QColor Dark(50, 54, 62);
const QColor Brass(200, 150, 40);

void drawChannel(QPainter& p, int channel)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ChannelColours[channel]);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QString::number(channel + 1));
}

void drawNoChannel(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Grey, 1.5));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
}

void drawLock(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Dark, 1.8));
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5.5);
    // From the arc's left end, (5, 5.5), clockwise over the top to (11, 5.5).
    shackle.arcTo(QRectF(5, 2, 6, 7), 180, -180);
    shackle.lineTo(11, 8);
    p.drawPath(shackle);
    p.setPen(QPen(Dark, 1));
    p.setBrush(Brass);
    // Painted after the shackle, so the body hides its open ends at y = 8.
    p.drawRoundedRect(QRectF(3.5, 7.5, 9, 7), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QRectF(7, 9.5, 2, 2));
    p.drawRect(QRectF(7.5, 11, 1, 2));
}

} // namespace

QPixmap GridImages::image(int index, qreal devicePixelRatio)
{
    const bool known = (index >= 0 && index < 4) || index == NoChannel || index == CopyLock;
    if (!known)
        return {};
    static QHash<qint64, QPixmap> cache;
    // Index in the upper half, scale in hundredths in the lower: 1.25 gives 125.
    const qint64 key = qint64(index) << 32 | qint64(std::lround(devicePixelRatio * 100));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap picture = draw(index, devicePixelRatio);
    cache.insert(key, picture);
    return picture;
}

QPixmap GridImages::draw(int index, qreal devicePixelRatio)
{
    // Rounded up so the edge is not cut off: 16 at 1.1 is 17.6 and gives 18 pixels.
    const int side = int(std::ceil(Size * devicePixelRatio));
    QPixmap picture(side, side);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (index == NoChannel)
        drawNoChannel(p);
    else if (index == CopyLock)
        drawLock(p);
    else
        drawChannel(p, index);
    return picture;
}
