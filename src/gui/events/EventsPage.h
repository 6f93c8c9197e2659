#pragma once

#include <QWidget>

#include "gui/widgets/ToggleButton.h"

class EventsGridModel;
class GridColumns;
class QLabel;
class QTableView;

// The tab "Zdarzenia": the two event toggles above the events grid. The
// grid shows the events list once it is given its model.
class EventsPage : public QWidget
{
    Q_OBJECT

public:
    explicit EventsPage(QWidget* parent = nullptr);

    // The grid's rows, drawn by the events' own delegate.
    void setModel(EventsGridModel* model);
    // Selects the newest row (and so scrolls it into view).
    void selectNewest();
    // Whether the newest row is wholly inside the grid's view (true when there is none).
    bool newestVisible() const;
    // The line under the toggles that says the log is not being written;
    // an empty text hides it.
    void setLogError(const QString& text);

    ToggleButton* ButtonZdarzeniaArchiwalne = nullptr;
    ToggleButton* ButtonScrollEvents = nullptr;
    QTableView* StringGridLogs = nullptr;
    QLabel* LabelLogError = nullptr;

private:
    GridColumns* m_columns = nullptr;
};
