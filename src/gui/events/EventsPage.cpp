/*
 * Builds the events tab and connects its grid to a model handed in later. The constructor only
 * stacks the toggle strip, the hidden error line and an empty grid; setModel then gives the grid
 * its rows, its delegate and its column widths. selectNewest and newestVisible both take the last
 * row as the newest and accept a grid without a model, so neither depends on setModel having run.
 */
#include "gui/events/EventsPage.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/events/EventsGridDelegate.h"
#include "gui/events/EventsGridModel.h"
#include "gui/widgets/GridColumns.h"
#include "gui/widgets/Hints.h"

namespace {

constexpr int RowHeight = 17;

} // namespace

EventsPage::EventsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetLogs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* strip = new QWidget(this);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    ButtonZdarzeniaArchiwalne =
        Toggle::make(strip, "ButtonZdarzeniaArchiwalne", QStringLiteral("Pokaż zdarzenia archiwalne"), 5);
    ButtonScrollEvents = Toggle::make(strip, "ButtonScrollEvents", QStringLiteral("Przewijaj zdarzenia"), 6);
    // Both toggles start pressed, so the tab's own default is to show archived events and to
    // scroll.
    Toggle::setDown(ButtonZdarzeniaArchiwalne, true);
    Toggle::setDown(ButtonScrollEvents, true);
    stripLayout->addWidget(ButtonZdarzeniaArchiwalne);
    stripLayout->addWidget(ButtonScrollEvents);
    stripLayout->addStretch(1);

    StringGridLogs = Hints::named<QTableView>(this, "StringGridLogs");
    StringGridLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridLogs->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridLogs->verticalHeader()->hide();
    // Fixed heights keep cell contents from resizing rows. The largest of three values wins: a
    // font 14 high gives 17, 16 and 17, so 17; a font 20 high gives 22.
    StringGridLogs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The designed 17 pixels, or more for a larger font; the pictures are 16.
    StringGridLogs->verticalHeader()->setDefaultSectionSize(std::max(
        {RowHeight, StringGridLogs->fontMetrics().height() + 2, EventsGridDelegate::PictureSize + 1}));
    StringGridLogs->horizontalHeader()->setSectionsMovable(false);
    // Whole rows are selected: highlighted titles would all turn bold and
    // outgrow the widths fitted to them.
    StringGridLogs->horizontalHeader()->setHighlightSections(false);
    StringGridLogs->setAccessibleName(QStringLiteral("Zdarzenia"));

    LabelLogError = Hints::named<QLabel>(this, "LabelLogError");
    LabelLogError->setWordWrap(true);
    LabelLogError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelLogError->setStyleSheet(QStringLiteral("color: #b00000;"));
    LabelLogError->hide();

    layout->addWidget(strip);
    layout->addWidget(LabelLogError);
    layout->addWidget(StringGridLogs, 1);
}

void EventsPage::setModel(EventsGridModel* model)
{
    StringGridLogs->setModel(model);
    // A view does not own its delegate, so the grid is made the delegate's parent and frees it.
    StringGridLogs->setItemDelegate(new EventsGridDelegate(StringGridLogs));
    // The two-line titles set the header's height; the description column
    // takes the width to spare.
    delete m_columns;
    m_columns =
        new GridColumns(StringGridLogs, EventsGridModel::defaultWidths(), EventsGridModel::DescriptionColumn);
    // The newest row is bold: each column fits its widest text in bold.
    const QFontMetrics normal(StringGridLogs->font());
    QFont boldFont = StringGridLogs->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // Pads a sample with spaces until its width in the normal font reaches its width in bold. If
    // bold needs 70 pixels, normal takes 64 and a space 4, two spaces are added: 68, then 72.
    const auto asBold = [&normal, &bold](QString text) {
        const int need = bold.horizontalAdvance(text);
        while (normal.horizontalAdvance(text) < need)
            text += u' ';
        return text;
    };
    m_columns->fitText(0, asBold(QStringLiteral("0000-00-00")));
    m_columns->fitText(1, asBold(QStringLiteral("00:00:00")));
    m_columns->fitText(2, asBold(QStringLiteral("704")));
    m_columns->fitText(EventsGridModel::SerialColumn, asBold(QStringLiteral("(M) 268435455")));
}

void EventsPage::selectNewest()
{
    const int rows = StringGridLogs->model() ? StringGridLogs->model()->rowCount() : 0;
    if (rows == 0)
        return;
    StringGridLogs->selectRow(rows - 1);
    // The scroll is asked for separately, so a newest row that is already selected but scrolled
    // away comes back too.
    StringGridLogs->scrollTo(StringGridLogs->model()->index(rows - 1, 0));
}

bool EventsPage::newestVisible() const
{
    const int rows = StringGridLogs->model() ? StringGridLogs->model()->rowCount() : 0;
    if (rows == 0)
        return true;
    // visualRect answers in the viewport's coordinates, so the two rectangles compare directly. A
    // row cut off at the edge does not count: 17 high with its top at 190, it ends at 206, below
    // the 199 where a viewport 200 high ends.
    const QRect row = StringGridLogs->visualRect(StringGridLogs->model()->index(rows - 1, 0));
    const QRect view = StringGridLogs->viewport()->rect();
    return row.isValid() && row.top() >= view.top() && row.bottom() <= view.bottom();
}

void EventsPage::setLogError(const QString& text)
{
    // A hidden label takes no room in the layout, so the grid gets its height back when the text
    // is cleared.
    LabelLogError->setText(text);
    LabelLogError->setVisible(!text.isEmpty());
}
