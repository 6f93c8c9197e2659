/*
 * Turns mouse moves and presses into a choice of visible sprites and composes the window picture
 * from them. load() fills the slot table and resets the states; TrackMouse() then finds the hot
 * slot, and PressSlot() and ReleaseSlot() move it between the pictures of one button, which lie
 * four slots apart. These swaps go through show(), which sets the changed flag when a slot's
 * visibility really changes. TakeChanged() hands that flag over once, and Render() draws whatever
 * is visible at that moment.
 */
#include "gui/remote/WirtualnyPilot.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

namespace {

bool isNormal(int slot)
{
    return slot >= 0 && slot <= 3;
}
bool isHighlighted(int slot)
{
    return slot >= 4 && slot <= 7;
}
bool isPressed(int slot)
{
    return slot >= 8 && slot <= 11;
}

} // namespace

bool WirtualnyPilot::LoadPicture(const QString& sheetPath, const QString& mapPath)
{
    QFile mapFile(mapPath);
    if (!mapFile.open(QIODevice::ReadOnly)) {
        m_sheet = QImage();
        m_error = QStringLiteral("the sprite map %1 cannot be read: %2").arg(mapPath, mapFile.errorString());
        return false;
    }
    const QImage sheet(sheetPath);
    if (sheet.isNull()) {
        m_sheet = QImage();
        m_error = QStringLiteral("the sprite sheet %1 cannot be read").arg(sheetPath);
        return false;
    }
    return load(sheet, mapFile.readAll());
}

bool WirtualnyPilot::load(const QImage& sheet, const QByteArray& map)
{
    // The old state goes first, so a refused sheet or map leaves loaded() false and no old picture
    // behind. The alpha set by SetAlpha() is kept.
    m_sheet = QImage();
    m_picture = QImage();
    m_slots = {};
    m_hot = NoSlot;
    m_pressed = NoSlot;
    m_ledLit = false;
    m_changed = false;
    if (sheet.isNull() || !sheet.hasAlphaChannel()) {
        m_error = QStringLiteral("the sprite sheet has no alpha channel");
        return false;
    }
    SpriteMap parsed;
    if (!parsed.parse(map)) {
        m_error = parsed.errorString();
        return false;
    }
    // Compared in 64 bits before the sides are narrowed to int for QImage: 2048 passes, 2049 is
    // refused.
    const std::int64_t width = parsed.pictureWidth();
    const std::int64_t height = parsed.pictureHeight();
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide) {
        m_error = QStringLiteral("the sprite map gives a picture of %1 x %2 pixels").arg(width).arg(height);
        return false;
    }
    m_sheet = sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_slots = parsed.table();
    m_picture = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    m_error.clear();
    // The picture is still blank here; the flag tells the caller that a first Render() is due.
    m_changed = true;
    return true;
}

const QImage& WirtualnyPilot::Render()
{
    if (m_picture.isNull())
        return m_picture;
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const SpriteSlot& s : m_slots) {
        if (!s.visible)
            continue;
        // The rectangle as far as it lies in the sheet, and where that part goes.
        const std::int64_t left = std::max<std::int64_t>(s.left, 0);
        const std::int64_t top = std::max<std::int64_t>(s.top, 0);
        const std::int64_t right = std::min<std::int64_t>(s.right, m_sheet.width());
        const std::int64_t bottom = std::min<std::int64_t>(s.bottom, m_sheet.height());
        if (right <= left || bottom <= top)
            continue;
        // What is cut off at the left or top moves the target by as much: s.left = -3 and s.x = 10
        // give left = 0 and x = 13, so the remaining pixels stay in place.
        const std::int64_t x = std::int64_t(s.x) + left - s.left;
        const std::int64_t y = std::int64_t(s.y) + top - s.top;
        if (x >= m_picture.width() || y >= m_picture.height() || x + (right - left) <= 0 ||
            y + (bottom - top) <= 0)
            continue;
        painter.drawImage(QPoint(int(x), int(y)), m_sheet,
                          QRect(int(left), int(top), int(right - left), int(bottom - top)));
    }
    return m_picture;
}

bool WirtualnyPilot::hits(int slot, int x, int y) const
{
    if (slot < 0 || slot >= SpriteMap::SlotCount)
        return false;
    const SpriteSlot& s = m_slots[std::size_t(slot)];
    // Undoes the placement: with s.x = 10 and s.left = 40, window x = 12 is sheet x = 42.
    const std::int64_t sx = std::int64_t(x) + s.left - s.x;
    const std::int64_t sy = std::int64_t(y) + s.top - s.y;
    if (sx < s.left || sx >= s.right || sy < s.top || sy >= s.bottom)
        return false;
    if (sx < 0 || sy < 0 || sx >= m_sheet.width() || sy >= m_sheet.height())
        return false;
    return qAlpha(m_sheet.pixel(int(sx), int(sy))) >= HitAlpha;
}

bool WirtualnyPilot::isVisible(int slot) const
{
    return slot >= 0 && slot < SpriteMap::SlotCount && m_slots[std::size_t(slot)].visible;
}

void WirtualnyPilot::show(int slot, bool visible)
{
    SpriteSlot& s = m_slots[std::size_t(slot)];
    if (s.visible != visible) {
        s.visible = visible;
        m_changed = true;
    }
}

// With nothing pressed, hot slot 2 becomes 6. While slot 10 is pressed, entering 2 goes straight
// to 10, and entering 1 changes nothing.
void WirtualnyPilot::enterHot()
{
    if (m_pressed == NoSlot) {
        if (isNormal(m_hot)) {
            show(m_hot, false);
            m_hot += 4;
            show(m_hot, true);
        }
    } else if (isNormal(m_hot) && m_pressed == m_hot + 8) {
        // While a button is held only its own picture reacts.
        show(m_hot, false);
        m_hot += 8;
        show(m_hot, true);
    }
}

// Brings back the normal picture, 6 or 10 becoming 2. m_pressed stays, so a held button left with
// the mouse shows as pressed again on return.
void WirtualnyPilot::leaveHot()
{
    if (isHighlighted(m_hot)) {
        show(m_hot, false);
        m_hot -= 4;
        show(m_hot, true);
    } else if (isPressed(m_hot)) {
        show(m_hot, false);
        m_hot -= 8;
        show(m_hot, true);
    }
}

void WirtualnyPilot::TrackMouse(int x, int y)
{
    // A normal picture made hot shows the highlighted (or pressed) one in
    // its place, which the scan finds a few slots later and stops at.
    for (int s = 0; s < SpriteMap::SlotCount; ++s) {
        if (!isVisible(s) || !hits(s, x, y))
            continue;
        if (s == m_hot)
            return;
        leaveHot();
        m_hot = s;
        enterHot();
    }
    // Reached when the scan did not stop at the hot slot. A hit on the body, slot 15, ends here
    // too, as does a normal picture held back because another button is pressed.
    leaveHot();
    m_hot = NoSlot;
}

void WirtualnyPilot::PressSlot()
{
    if (isHighlighted(m_hot)) {
        show(m_hot, false);
        m_hot += 4;
        show(m_hot, true);
    }
    // Taken after the shift, so hot slot 6 is remembered as 10, the number enterHot() and
    // PressedButton() compare with. Off the buttons it is NoSlot.
    m_pressed = m_hot;
}

void WirtualnyPilot::ReleaseSlot()
{
    // Under the mouse the button falls back to highlighted, 10 to 6. If the mouse has left it,
    // leaveHot() has already restored the picture and only m_pressed is cleared.
    if (isPressed(m_hot)) {
        show(m_hot, false);
        m_hot -= 4;
        show(m_hot, true);
    }
    m_pressed = NoSlot;
}

void WirtualnyPilot::SetLed(bool reset)
{
    m_ledLit = reset ? false : !m_ledLit;
    show(SpriteMap::LedDark, !m_ledLit);
    show(SpriteMap::LedLit, m_ledLit);
    m_changed = true;
}

int WirtualnyPilot::PressedButton() const
{
    // Slots run against the button numbers: 11 gives 4 - 3 = 1, and 8 gives 4 - 0 = 4.
    return isPressed(m_pressed) ? 4 - m_pressed % 4 : 0;
}

void WirtualnyPilot::SetAlpha(int alpha)
{
    // Clamped before the comparison, so 300 on top of 255 counts as no change.
    alpha = std::clamp(alpha, 0, 255);
    if (alpha != m_alpha) {
        m_alpha = alpha;
        m_changed = true;
    }
}

bool WirtualnyPilot::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
