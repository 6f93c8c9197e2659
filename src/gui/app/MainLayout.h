#pragma once

#include <QWidget>

class DataOperationsPanel;
class EventsPage;
class IdentifierPanel;
class MiscPanel;
class PortsPanel;
class QTabWidget;
class SecurityPanel;
class SheetDocument;
class SheetPage;
class VirtualRemotePanel;

// The main window's client area: the 2-pixel line "PanelTop" and below it
// "PanelClient", split into the left column "Panel1" (the blocks of ports,
// data operations, virtual remote, security, misc) and "PanelMain" (the
// identifier strip above the page control).
class MainLayout : public QWidget
{
    Q_OBJECT

public:
    enum Page
    {
        SheetPageIndex = 0,
        EventsPageIndex = 1
    };

    explicit MainLayout(const SheetDocument& document, QWidget* parent = nullptr);

    PortsPanel* ports = nullptr;
    DataOperationsPanel* dataOperations = nullptr;
    VirtualRemotePanel* virtualRemote = nullptr;
    SecurityPanel* security = nullptr;
    MiscPanel* misc = nullptr;
    IdentifierPanel* identifier = nullptr;
    QTabWidget* PageControl = nullptr;
    SheetPage* sheetPage = nullptr;
    EventsPage* eventsPage = nullptr;
};
