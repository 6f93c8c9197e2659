/*
 * A search and filter bar laid over the top right corner of the remote grid. Typing and the Enter
 * keys move the grid's current row to a match, going round at the ends, while the two check boxes
 * hide rows. Both use the same text test, and the search skips rows the filter has hidden. The
 * grid itself holds the hidden state and the current row, so the bar keeps no list of matches.
 */
#include "gui/sheet/RemoteFindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/sheet/RemoteGridModel.h"
#include "gui/widgets/Hints.h"

namespace {

// These must agree with the grid model's column order, since the text test reads the cells by
// them.
constexpr int SerialColumn = 1;
constexpr int DescriptionColumn = 2;

// Mixes three parts of the background with two parts of red: a white base gives (3 * 255 + 2 *
// 230) / 5 = 245 for red and (3 * 255 + 2 * 60) / 5 = 177 for green and blue.
QColor noMatchBase(const QPalette& palette)
{
    // The edit's own background tinted red, readable in light and dark themes.
    const QColor base = palette.color(QPalette::Base);
    const QColor red(230, 60, 60);
    return QColor((base.red() * 3 + red.red() * 2) / 5, (base.green() * 3 + red.green() * 2) / 5,
                  (base.blue() * 3 + red.blue() * 2) / 5);
}

} // namespace

RemoteFindBar::RemoteFindBar(QTableView& grid) : QFrame(&grid), m_grid(grid)
{
    setObjectName(QStringLiteral("FindBarRemotes"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 2, 2);
    rows->setSpacing(2);
    auto* layout = new QHBoxLayout;
    // The filter's toggles on a row of their own: the bar stays as narrow as a small grid.
    auto* toggles = new QHBoxLayout;
    rows->addLayout(layout);
    rows->addLayout(toggles);

    auto* label = Hints::named<QLabel>(this, "LabelFindRemote", QStringLiteral("Szukaj:"));
    m_edit = Hints::named<QLineEdit>(this, "EditFindRemote");
    m_edit->setAccessibleName(QStringLiteral("Szukaj pilota"));
    m_edit->setPlaceholderText(QStringLiteral("numer seryjny lub część opisu"));
    Hints::set(m_edit, QStringLiteral("Szukaj pilota|Enter: następny, Shift+Enter: poprzedni, Esc: zamknij"));
    m_edit->setClearButtonEnabled(true);
    label->setBuddy(m_edit);
    m_noMatchLabel = Hints::named<QLabel>(this, "LabelFindNoMatch", QStringLiteral("Nie znaleziono"));
    m_noMatchLabel->hide();
    m_close = Hints::named<QToolButton>(this, "ButtonFindClose");
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    Hints::set(m_close, QStringLiteral("Zamknij wyszukiwanie"));
    m_close->setAccessibleName(QStringLiteral("Zamknij wyszukiwanie"));

    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_noMatchLabel);
    m_onlyMatching = Hints::named<QCheckBox>(this, "CheckBoxOnlyMatching", QStringLiteral("Tylko pasujące"));
    Hints::set(m_onlyMatching,
               QStringLiteral("Pokazuje tylko piloty, których numer lub opis zawiera szukany tekst"));
    m_onlyOccupied = Hints::named<QCheckBox>(this, "CheckBoxOnlyOccupied", QStringLiteral("Tylko zajęte"));
    Hints::set(m_onlyOccupied, QStringLiteral("Pokazuje tylko zajęte pozycje"));
    layout->addWidget(m_close);
    toggles->addWidget(m_onlyMatching);
    toggles->addWidget(m_onlyOccupied);
    toggles->addStretch(1);
    for (QCheckBox* box : {m_onlyMatching, m_onlyOccupied})
        connect(box, &QCheckBox::toggled, this, &RemoteFindBar::applyFilter);

    // The edit is watched for its keys, the grid for size changes that move the bar.
    m_edit->installEventFilter(this);
    m_grid.installEventFilter(this);
    // textChanged also comes for text set by code, so the filter follows every change of the text.
    // The search below listens to textEdited, which setText does not send.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (m_onlyMatching->isChecked())
            applyFilter();
    });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty()) {
            showNoMatch(false);
            return;
        }
        // Starts at the current row itself, not after it, so typing further letters stays on a row
        // that still matches.
        findFrom(qMax(m_grid.currentIndex().row(), 0), 1);
    });
    connect(m_close, &QToolButton::clicked, this, &RemoteFindBar::closeBar);
    // An edit may make a row match or stop matching.
    if (QAbstractItemModel* model = m_grid.model())
        connect(model, &QAbstractItemModel::dataChanged, this, [this] {
            if (m_filtering)
                applyFilter();
        });
    hide();
}

// The viewport's geometry is in the grid's coordinates, which are also the bar's as its child. The
// width is at least 300 where the rows leave room and never below the layout's minimum: with a
// size hint of 260, a viewport 500 wide gives 300, and one 200 wide gives 192 if the minimum
// allows.
void RemoteFindBar::place()
{
    const QRect rows = m_grid.viewport()->geometry();
    const int least = minimumSizeHint().width();
    const int width = qMax(least, qMin(qMax(sizeHint().width(), 300), rows.width() - 8));
    setGeometry(rows.right() - 3 - width, rows.top() + 3, width, sizeHint().height());
    raise();
}

// A row can be scrolled into view and still lie under the bar. Its position is moved from viewport
// to grid coordinates, compared with the bar's top and bottom, and an overlapping row is centred
// instead.
void RemoteFindBar::reveal(const QModelIndex& index)
{
    m_grid.scrollTo(index);
    const int top = m_grid.viewport()->geometry().top() + m_grid.rowViewportPosition(index.row());
    if (top < geometry().bottom() && top + m_grid.rowHeight(index.row()) > geometry().top())
        m_grid.scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void RemoteFindBar::openBar()
{
    // Resizes are ignored while the bar is hidden, so its place is worked out afresh at each
    // opening.
    place();
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void RemoteFindBar::closeBar()
{
    hide();
    // Every row shows again with the bar gone: nothing hides rows unseen.
    m_onlyMatching->setChecked(false);
    m_onlyOccupied->setChecked(false);
    m_grid.setFocus(Qt::OtherFocusReason);
}

bool RemoteFindBar::findNext()
{
    // With no current row this starts at row 0; from the last row it starts one past the end,
    // which findFrom wraps to the top.
    return findFrom(m_grid.currentIndex().row() + 1, 1);
}

bool RemoteFindBar::findPrevious()
{
    // Row 0 and no current row both give -1, which findFrom wraps to the last row.
    const int current = m_grid.currentIndex().row();
    return findFrom(current < 0 ? -1 : current - 1, -1);
}

bool RemoteFindBar::matches(int row, const QString& text) const
{
    const QAbstractItemModel* model = m_grid.model();
    if (model->index(row, DescriptionColumn).data().toString().contains(text, Qt::CaseInsensitive))
        return true;
    // The number without the "(M) " of a Multi remote.
    const QString serial = model->index(row, SerialColumn).data().toString();
    // Takes what follows the last space: "(M) 1234" gives "1234". Without a space lastIndexOf
    // returns -1, so mid(0) keeps the whole number.
    return !serial.isEmpty() && serial.mid(serial.lastIndexOf(u' ') + 1).contains(text);
}

bool RemoteFindBar::findFrom(int start, int step)
{
    const QString text = m_edit->text().trimmed();
    const QAbstractItemModel* model = m_grid.model();
    const int rows = model ? model->rowCount() : 0;
    if (text.isEmpty() || rows == 0) {
        showNoMatch(false);
        return false;
    }
    // Brings any start into range; the second step is needed because % keeps the sign in C++. With
    // 10 rows, -1 becomes 9 and 10 becomes 0.
    int row = ((start % rows) + rows) % rows;
    // Visits each row at most once. From findNext or findPrevious the current row comes last, so a
    // sole match is found again rather than reported as missing.
    for (int n = 0; n < rows; ++n, row = (row + step + rows) % rows) {
        if (m_grid.isRowHidden(row) || !matches(row, text))
            continue;
        // Keeps the user's column but never one left of the serial number, also when there is no
        // current index.
        const QModelIndex index = model->index(row, qMax(m_grid.currentIndex().column(), SerialColumn));
        m_grid.setCurrentIndex(index);
        showNoMatch(false);
        reveal(index);
        return true;
    }
    showNoMatch(true);
    return false;
}

void RemoteFindBar::showNoMatch(bool noMatch)
{
    m_noMatch = noMatch;
    m_noMatchLabel->setVisible(noMatch);
    // Taken from the parent, not from the edit, so repeated misses do not deepen the tint and a
    // match brings the plain background back.
    QPalette palette = m_edit->parentWidget()->palette();
    if (noMatch)
        palette.setColor(QPalette::Base, noMatchBase(palette));
    m_edit->setPalette(palette);
    if (isVisible())
        place(); // the no-match text takes room
}

bool RemoteFindBar::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the grid still handles its own resize.
    if (watched == &m_grid && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (key->modifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
        // Consumed, so the key reaches neither the edit nor the widgets around it.
        return true;
    case Qt::Key_Escape:
        closeBar();
        return true;
    default:
        return false;
    }
}

bool RemoteFindBar::shows(int row) const
{
    return !m_grid.isRowHidden(row);
}

bool RemoteFindBar::filtering() const
{
    return m_filtering;
}

void RemoteFindBar::applyFilter()
{
    const QAbstractItemModel* model = m_grid.model();
    if (!model)
        return;
    const QString text = m_edit->text().trimmed();
    // An empty text matches nothing in particular, so this toggle then hides no rows.
    const bool matching = m_onlyMatching->isChecked() && !text.isEmpty();
    const bool occupied = m_onlyOccupied->isChecked();
    const int rows = model->rowCount();
    bool changed = false;
    for (int row = 0; row < rows; ++row) {
        const bool hide = (occupied && !model->index(row, 0).data(RemoteGridModel::OccupiedRole).toBool()) ||
                          (matching && !matches(row, text));
        // Only rows whose state differs are touched, so filterChanged is sent only when the set of
        // shown rows really changed.
        if (hide != m_grid.isRowHidden(row)) {
            m_grid.setRowHidden(row, hide);
            changed = true;
        }
    }
    // Tells whether a filter is in force, not whether it hid a row: a later data change may make
    // one hide, and the dataChanged handler relies on this flag.
    m_filtering = matching || occupied;
    // The current row is where commands without marks act: never a hidden one.
    const QModelIndex current = m_grid.currentIndex();
    if (current.isValid() && m_grid.isRowHidden(current.row())) {
        // The first shown row takes over, in the same column. If every row is hidden the index
        // stays invalid and the grid is left with no current row.
        QModelIndex shown;
        for (int row = 0; row < rows && !shown.isValid(); ++row)
            if (!m_grid.isRowHidden(row))
                shown = model->index(row, current.column());
        m_grid.setCurrentIndex(shown);
    }
    if (changed)
        Q_EMIT filterChanged();
}
