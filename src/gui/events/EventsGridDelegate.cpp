/*
 * Paints each cell of the events grid from what the model answers for it. Font, text colour,
 * picture number and text are asked for by role, so the rules for the newest row and the driven
 * channels stay in EventsGridModel. The ground is filled first, then either a picture or one line
 * of text goes on top.
 */
#include "gui/events/EventsGridDelegate.h"

#include <QPainter>

#include "gui/events/EventsGridModel.h"
#include "gui/widgets/AppIcon.h"

namespace {

// Picture number -> file: buttons 1 to 4, then the letter R.
constexpr const char* PictureFiles[] = {"event-button-1", "event-button-2", "event-button-3",
                                        "event-button-4", "event-r"};
constexpr int FirstPicture = 4;

} // namespace

EventsGridDelegate::EventsGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Number 4 gives index 0, the picture of button 1, and 8 gives index 4, the letter R; 3 or 9 falls
// outside and gets a null icon. The icons are loaded once, at the first call, when the application
// is already running.
QIcon EventsGridDelegate::picture(int number)
{
    static const std::array<QIcon, std::size(PictureFiles)> pictures = [] {
        std::array<QIcon, std::size(PictureFiles)> icons;
        for (std::size_t i = 0; i < icons.size(); ++i)
            icons[i] = AppIcon::picture(PictureFiles[i]);
        return icons;
    }();
    const int i = number - FirstPicture;
    if (i < 0 || i >= int(pictures.size()))
        return {};
    return pictures[std::size_t(i)];
}

QColor EventsGridDelegate::ground(const QPalette& palette, int column)
{
    const QColor window = palette.color(QPalette::Base);
    if (column % 2 != 0)
        return window;
    // Each colour part is cut to a whole number: a white ground goes from 255 to 242.
    return QColor(int(window.red() * 0.95), int(window.green() * 0.95), int(window.blue() * 0.95));
}

QColor EventsGridDelegate::selectedGround(const QPalette& palette)
{
    // A light grey, as the grid's selection has always been drawn.
    return palette.color(QPalette::Base).darker(120);
}

void EventsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The view draws its other cells with the same painter, so the font and pen set here must be
    // put back at the end.
    painter->save();
    painter->fillRect(option.rect,
                      selected ? selectedGround(option.palette) : ground(option.palette, index.column()));

    const QVariant font = index.data(Qt::FontRole);
    painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid() ? foreground.value<QColor>() : option.palette.color(QPalette::Text));

    const QRect cell = option.rect;
    const int number = index.data(EventsGridModel::PictureRole).toInt();
    // Zero means no picture, and the cell shows its text instead.
    if (number != 0) {
        const QIcon icon = picture(number);
        if (!icon.isNull())
            icon.paint(painter, QRect(cell.left() + cell.width() / 2 - PictureSize / 2, cell.top(),
                                      PictureSize, PictureSize));
    } else {
        const QRect text = cell.adjusted(1, 1, -1, 0);
        const QString shown = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                                Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    painter->restore();
}
