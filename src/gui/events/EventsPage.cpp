#include "gui/events/EventsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/app/Hints.h"
#include "gui/widgets/GridColumns.h"

namespace {

constexpr int Widths[9] = {60, 52, 30, 220, 100, 100, 100, 100, 70};
constexpr int RowHeight = 17;
constexpr int DescriptionColumn = 3;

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
    Toggle::setDown(ButtonZdarzeniaArchiwalne, true);
    Toggle::setDown(ButtonScrollEvents, true);
    // The events list is not wired yet: the toggles show their state but do not act.
    ButtonZdarzeniaArchiwalne->setEnabled(false);
    ButtonScrollEvents->setEnabled(false);
    stripLayout->addWidget(ButtonZdarzeniaArchiwalne);
    stripLayout->addWidget(ButtonScrollEvents);
    stripLayout->addStretch(1);

    m_placeholder = new QStandardItemModel(0, 9, this);
    m_placeholder->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Godzina"), QStringLiteral("Nr p."), QStringLiteral("Opis"),
         QStringLiteral("Kanał 1\n"), QStringLiteral("Kanał 2\n"), QStringLiteral("Kanał 3\n"),
         QStringLiteral("Kanał 4\n"), QStringLiteral("Numer seryjny\npilota")});
    StringGridLogs = Hints::named<QTableView>(this, "StringGridLogs");
    StringGridLogs->setModel(m_placeholder);
    StringGridLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridLogs->verticalHeader()->hide();
    StringGridLogs->verticalHeader()->setDefaultSectionSize(RowHeight);
    StringGridLogs->setAccessibleName(QStringLiteral("Zdarzenia"));
    // The two-line titles set the header's height.
    auto* columns = new GridColumns(StringGridLogs, Widths, DescriptionColumn);
    columns->fitText(8, QStringLiteral("(M) 268435455"));

    layout->addWidget(strip);
    layout->addWidget(StringGridLogs, 1);
}
