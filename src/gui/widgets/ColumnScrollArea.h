#pragma once

#include <QScrollArea>

// A vertical column that keeps its controls at their own heights: when the
// window is too short the column scrolls instead of squeezing them. Its width
// follows the column's contents (plus the scroll bar when one is shown), so
// a longer caption widens the column rather than being cut.
class ColumnScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ColumnScrollArea(QWidget* column, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int columnWidth() const;
};
