#include "gui/widgets/ColumnScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

ColumnScrollArea::ColumnScrollArea(QWidget* column, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(column);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    column->installEventFilter(this);
}

int ColumnScrollArea::columnWidth() const
{
    // Room for the scroll bar is always kept, so that showing it never
    // narrows the column below what its captions need.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QWidget* column = widget();
    const int content = column ? qMax(column->minimumSizeHint().width(), column->minimumWidth()) : 0;
    return content + bar + 2 * frameWidth();
}

QSize ColumnScrollArea::sizeHint() const
{
    const QWidget* column = widget();
    return {columnWidth(), column ? column->sizeHint().height() : 0};
}

QSize ColumnScrollArea::minimumSizeHint() const
{
    // Any height: the column scrolls.
    return {columnWidth(), 0};
}

bool ColumnScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
