#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

class QTableView;

// Column widths of a grid: each column starts at its designed width, widened
// where its title or its widest expected cell needs more, and one column (the
// description) takes the width the window has to spare.
class GridColumns : public QObject
{
    Q_OBJECT

public:
    // widths: the designed width of each of the model's columns.
    GridColumns(QTableView* grid, const int* widths, int stretchColumn);

    // The column must also fit this text (e.g. the widest value it can show).
    void fitText(int column, const QString& text);
    // The titles' widths (and the header's height) are measured again.
    void refit();

    int baseWidth(int column) const { return m_base.value(column); }
    // The grid's width that shows every column at its base width: frame and,
    // when its rows cannot all show on the screen, the vertical scroll bar included.
    int fullWidth() const;
    // The column widths kept for grid, if any.
    static GridColumns* of(const QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stretch();

    QTableView* m_grid;
    QVector<int> m_designed;
    QVector<int> m_base;
    QVector<QString> m_samples;
    int m_stretchColumn;
    bool m_stretching = false;
};
