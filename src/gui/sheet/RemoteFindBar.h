#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

// A small bar over the remote grid that finds a remote by its serial number
// or a part of its description (case-insensitive): typing moves the current
// row to the first match from the current row on, Enter to the next one,
// Shift+Enter to the previous one, both going round the sheet. It moves the
// current row only: the sheet and the marks stay as they are. Esc closes it
// and gives the focus back to the grid. It floats over the grid's top right
// corner, so opening it moves nothing else in the window.
//
// Two toggles filter the grid while the bar shows: only the rows that match
// its text, only the occupied slots. Hidden rows keep their slot numbers;
// closing the bar shows every row again.
class RemoteFindBar : public QFrame
{
    Q_OBJECT

public:
    // A child of the grid it searches.
    explicit RemoteFindBar(QTableView& grid);

    QLineEdit* edit() const { return m_edit; }
    // The text finds nothing in the sheet.
    bool noMatch() const { return m_noMatch; }

    // Shows the bar with the focus in its edit, the old text selected.
    void openBar();
    // Hides it; the grid has the focus again.
    void closeBar();
    // From the row after (before) the current one; false when nothing matches.
    bool findNext();
    bool findPrevious();

    // Whether the grid shows row (a filter may hide it).
    bool shows(int row) const;
    // A filter hides some rows.
    bool filtering() const;
    // Hides the rows the toggles leave out; the current row moves to a
    // shown one when it is hidden.
    void applyFilter();

    QCheckBox* onlyMatching() const { return m_onlyMatching; }
    QCheckBox* onlyOccupied() const { return m_onlyOccupied; }

Q_SIGNALS:
    // The rows shown changed.
    void filterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first match from row start on in direction step (+1 or -1),
    // going round; false and the no-match look when there is none.
    bool findFrom(int start, int step);
    bool matches(int row, const QString& text) const;
    void showNoMatch(bool noMatch);
    // Over the top right corner of the grid's rows.
    void place();
    // The found row, in view and not under the bar.
    void reveal(const QModelIndex& index);

    QTableView& m_grid;
    QLineEdit* m_edit = nullptr;
    QLabel* m_noMatchLabel = nullptr;
    QToolButton* m_close = nullptr;
    QCheckBox* m_onlyMatching = nullptr;
    QCheckBox* m_onlyOccupied = nullptr;
    bool m_filtering = false;
    bool m_noMatch = false;
};
