#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

#include "core/remote/SpriteMap.h"

// The picture of the virtual remote: the sprite sheet and its map, the
// window picture composed from the visible sprites, and the button picture
// states that follow the mouse. Sixteen slots, drawn from 0 to 15, so the
// body (15) covers everything but its holes: buttons k = 1..4 normal in
// 4 - k, highlighted in 8 - k, pressed in 12 - k, the LED dark in 13 and lit
// in 14. A change that needs a new picture sets the changed flag, which
// TakeChanged() reads and clears.
class WirtualnyPilot
{
public:
    static constexpr int NoSlot = -1;
    // A map whose picture would be larger than this on a side is refused.
    static constexpr int MaxPictureSide = 2048;
    // The least sprite alpha that counts as a hit.
    static constexpr int HitAlpha = 128;

    // Loads the sprite sheet (a picture with an alpha channel) and its map
    // from files or Qt resources. On failure the sheet is released and
    // errorString() says why.
    bool LoadPicture(const QString& sheetPath, const QString& mapPath);
    // The same from a picture and a map in memory.
    bool load(const QImage& sheet, const QByteArray& map);
    bool loaded() const { return !m_sheet.isNull(); }
    const QString& errorString() const { return m_error; }

    // Composes the window picture: cleared, then every visible slot's
    // rectangle blended over it in slot order, premultiplied ARGB.
    const QImage& Render();
    const QImage& picture() const { return m_picture; }
    QSize size() const { return m_picture.size(); }

    // Every mouse move, in window picture coordinates.
    void TrackMouse(int x, int y);
    void PressSlot();
    void ReleaseSlot();
    // reset: the LED goes dark; otherwise it toggles.
    void SetLed(bool reset);
    // 1..4 for the button whose pressed picture is the pressed slot, else 0.
    int PressedButton() const;
    void SetAlpha(int alpha);
    int alpha() const { return m_alpha; }
    bool TakeChanged();

    // What the states are now, for the window and its tests.
    bool isVisible(int slot) const;
    int hotSlot() const { return m_hot; }
    int pressedSlot() const { return m_pressed; }
    bool ledLit() const { return m_ledLit; }
    // Whether the point of the window picture lies on the slot's sprite with
    // an alpha of at least HitAlpha.
    bool hits(int slot, int x, int y) const;

private:
    void show(int slot, bool visible);
    void enterHot();
    void leaveHot();

    QImage m_sheet;
    QImage m_picture;
    SpriteMap::Table m_slots{};
    int m_hot = NoSlot;
    int m_pressed = NoSlot;
    bool m_changed = false;
    bool m_ledLit = false;
    int m_alpha = 255;
    QString m_error;
};
