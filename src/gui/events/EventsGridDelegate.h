#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <array>

// Draws every cell of the events grid: shaded even columns, the selected row
// on a grey ground, the newest row bold (red while it flashes), text from the
// cell's top left, and in the channel columns the picture of the button,
// centred at the cell's top.
class EventsGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int PictureSize = 16;

    explicit EventsGridDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Pictures 4 to 8 of the grid pictures; a null icon for any other number.
    static QIcon picture(int number);
    // The ground of a cell that is not selected: even columns a shade darker.
    static QColor ground(const QPalette& palette, int column);
    static QColor selectedGround(const QPalette& palette);
};
