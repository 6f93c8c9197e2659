#pragma once

#include <QWidget>

#include "gui/app/ToggleButton.h"

class QStandardItemModel;
class QTableView;

// The tab "Zdarzenia": the two event toggles above the events grid. The
// events list, its log file and its drawing are the events subsystem's; until
// it is wired, the grid shows its column titles and no rows.
class EventsPage : public QWidget
{
    Q_OBJECT

public:
    explicit EventsPage(QWidget* parent = nullptr);

    ToggleButton* ButtonZdarzeniaArchiwalne = nullptr;
    ToggleButton* ButtonScrollEvents = nullptr;
    QTableView* StringGridLogs = nullptr;

private:
    QStandardItemModel* m_placeholder = nullptr;
};
