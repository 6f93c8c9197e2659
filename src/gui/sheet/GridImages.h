#pragma once

#include <QPixmap>

// The grids' small pictures (16 x 16), drawn here so they stay sharp at any
// scale: images 0..3 stand for channels 1..4, image 9 for a button that
// switches no channel, image 10 for the copy lock. Other indexes give a null
// pixmap.
class GridImages
{
public:
    static constexpr int Size = 16;
    static constexpr int NoChannel = 9;
    static constexpr int CopyLock = 10;

    static QPixmap image(int index, qreal devicePixelRatio);

private:
    static QPixmap draw(int index, qreal devicePixelRatio);
};
