/*
 * Builds the main window's client area as nested box layouts, all in the constructor. The outer
 * vertical layout puts a thin line above a client widget, whose horizontal layout sets the
 * scrolling left column beside the main part. The panels and pages made on the way are kept in the
 * class's public pointers, while their Qt parents own them. The sheet document is only handed on
 * to the sheet page.
 */
#include "gui/app/MainLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/app/DataOperationsPanel.h"
#include "gui/events/EventsPage.h"
#include "gui/link/MiscPanel.h"
#include "gui/link/PortsPanel.h"
#include "gui/link/SecurityPanel.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/ColumnScrollArea.h"

namespace {

constexpr int LeftColumnWidth = 215;

} // namespace

MainLayout::MainLayout(const SheetDocument& document, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainLayout"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    top->setFrameShape(QFrame::HLine);
    top->setFrameShadow(QFrame::Raised);
    top->setFixedHeight(2);
    outer->addWidget(top);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("PanelClient"));
    auto* split = new QHBoxLayout(client);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    outer->addWidget(client, 1);

    // The left column starts at its designed width and grows with its
    // captions; a window too short for it scrolls it rather than squeezing
    // its buttons.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("Panel1"));
    auto* blocks = new QVBoxLayout(column);
    // The left and right margins, 2 and 3, are the 5 taken off LeftColumnWidth for the strut: 210
    // for the blocks plus 5 makes 215. Change them together.
    blocks->setContentsMargins(2, 2, 3, 2);
    // A floor, not a cap: an explicit minimum width would override the
    // blocks' own needs.
    blocks->addStrut(LeftColumnWidth - 5);
    blocks->setSpacing(3);
    ports = new PortsPanel(column);
    dataOperations = new DataOperationsPanel(column);
    virtualRemote = new VirtualRemotePanel(column);
    security = new SecurityPanel(column);
    misc = new MiscPanel(column);
    // This list sets the order from top to bottom, not the order of construction above.
    for (QWidget* block :
         {static_cast<QWidget*>(ports), static_cast<QWidget*>(dataOperations),
          static_cast<QWidget*>(virtualRemote), static_cast<QWidget*>(security), static_cast<QWidget*>(misc)})
        blocks->addWidget(block);
    // Takes up the spare height, so the blocks stay packed at the top.
    blocks->addStretch(1);
    auto* columnArea = new ColumnScrollArea(column, client);
    columnArea->setObjectName(QStringLiteral("Panel1Scroll"));
    split->addWidget(columnArea);

    auto* main = new QWidget(client);
    main->setObjectName(QStringLiteral("PanelMain"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 2, 2, 0);
    mainLayout->setSpacing(2);
    identifier = new IdentifierPanel(main);
    PageControl = new QTabWidget(main);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    sheetPage = new SheetPage(document, PageControl);
    eventsPage = new EventsPage(PageControl);
    // The order of these two calls must match the Page enum: sheet 0, events 1. WindowPlacement
    // also stores and restores the current tab by this number.
    PageControl->addTab(sheetPage, QStringLiteral("Arkusz nastaw QEL ORV"));
    PageControl->addTab(eventsPage, QStringLiteral("Zdarzenia"));
    mainLayout->addWidget(identifier);
    mainLayout->addWidget(PageControl, 1);
    split->addWidget(main, 1);
}
