/*
 * Builds the page: the remote grid above the channel grid, each in a group box with its own tool
 * bar and context menu. Both grids show models that read the SheetDocument handed in, so the page
 * holds no sheet data itself. Widgets and actions are kept in members for other classes to use,
 * and tool buttons and menu items start disabled, apart from the three marking commands that also
 * have keys. The remote grid has to be built before its menu, because those three actions are
 * added to the grid.
 */
#include "gui/sheet/SheetPage.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/language/Texts.h"
#include "gui/sheet/ChannelGridModel.h"
#include "gui/sheet/RemoteFindBar.h"
#include "gui/sheet/RemoteGridDelegate.h"
#include "gui/sheet/RemoteGridModel.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/GridColumns.h"
#include "gui/widgets/Hints.h"

namespace {

// Height in pixels of a row in both grids. showAllRows calculates with it too, so a grid given
// another row height would no longer fit its rows.
constexpr int RowHeight = 17;
// The widest serial number a remote can have, on a Multi remote.
const QString WidestSerial = QStringLiteral("(M) 268435455");

QTableView* makeGrid(QWidget* parent, const char* name, QAbstractItemModel* model, const QString& title)
{
    auto* grid = Hints::named<QTableView>(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Right clicks then arrive as customContextMenuRequested, which the page answers with its own
    // popup menus.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->verticalHeader()->hide();
    // The minimum is set as well, since the style's own minimum may be larger than this row
    // height.
    grid->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setModel(model);
    grid->setAccessibleName(title);
    return grid;
}

// Keeps every row of a short grid in view: its height is the header's, the
// rows' and, while it shows, the horizontal scroll bar's.
void showAllRows(QTableView* grid, int rows)
{
    auto fit = [grid, rows] {
        const QScrollBar* bar = grid->horizontalScrollBar();
        // A maximum above 0 means the columns are wider than the view and the bar is needed.
        // Without its height in the sum it would take the room of the last row.
        const int barHeight = bar->maximum() > 0 ? bar->sizeHint().height() : 0;
        // Four rows, for example, take 4 * 17 = 68 pixels; the header, the frame at top and bottom
        // and the bar are added to that.
        grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + rows * RowHeight +
                             2 * grid->frameWidth() + barHeight);
    };
    // Resizing a column or the window can bring the scroll bar up or remove it, and the header can
    // change its height, so both signals fit the grid again. With the grid as context the
    // connections end when it is destroyed.
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::rangeChanged, grid, fit);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, grid, fit);
    // The signals report later changes only, so the first height is set directly.
    fit();
}

QToolButton* makeToolButton(QToolBar* bar, const char* name, const QString& hint, const char* icon)
{
    auto* b = Hints::named<QToolButton>(bar, name);
    b->setIcon(AppIcon::picture(icon));
    Hints::set(b, hint);
    b->setAccessibleName(hint); // it shows only a picture
    b->setEnabled(false);       // the remote editor and grid commands wire and enable these
    bar->addWidget(b);
    return b;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // The default key is an empty sequence, which gives the item no shortcut.
    a->setShortcut(key);
    // The key works only while a widget holding this action has the focus, so it does not fire
    // from elsewhere in the window.
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setEnabled(false);
    return a;
}

} // namespace

SheetPage::SheetPage(const SheetDocument& document, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheetMemory"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildRemotes(document);
    buildChannels(document);
    // Spare height goes to the remotes. The channel box gets none, as its grid has a fixed height
    // that already shows all its rows.
    layout->addWidget(LabelRemotes, 1);
    layout->addWidget(LabelChannels, 0);
    buildRemoteMenu();
}

void SheetPage::buildRemotes(const SheetDocument& document)
{
    LabelRemotes = Hints::named<QGroupBox>(this, "LabelRemotes", QStringLiteral("Piloty"));
    auto* box = new QVBoxLayout(LabelRemotes);
    box->setContentsMargins(4, 4, 4, 4);
    ToolBarRemotes = Hints::named<QToolBar>(LabelRemotes, "ToolBarRemotes");
    ToolBarRemotes->setIconSize(QSize(16, 16));
    ToolButtonRemoteAdd = makeToolButton(ToolBarRemotes, "ToolButtonRemoteAdd",
                                         QStringLiteral("Dodaje pilot do arkusza"), "add");
    ToolButtonRemoteEdit = makeToolButton(ToolBarRemotes, "ToolButtonRemoteEdit",
                                          QStringLiteral("Edycja pilota w arkuszu"), "edit");
    ToolButtonRemoteDel = makeToolButton(ToolBarRemotes, "ToolButtonRemoteDel",
                                         QStringLiteral("Usuwa pilota z arkusza"), "delete");
    remoteModel = new RemoteGridModel(document, this);
    StringGridRemote = makeGrid(LabelRemotes, "StringGridRemote", remoteModel, LabelRemotes->title());
    // The current row is drawn by the grid's own rule and marks live in the
    // sheet, so the view keeps no selection of its own.
    StringGridRemote->setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of its delegate; the grid as parent is what frees it.
    remoteDelegate = new RemoteGridDelegate(StringGridRemote);
    StringGridRemote->setItemDelegate(remoteDelegate);
    // Slot 0 is current from the start, in column 1 because column 0 holds the fixed positions.
    // The model has to be set by then, as the index comes from it.
    StringGridRemote->setCurrentIndex(remoteModel->index(0, 1));
    auto* columns = new GridColumns(StringGridRemote, RemoteGridModel::defaultWidths(), 2);
    // The grid has 704 rows, so this is the highest position the column has to show.
    columns->fitText(0, QStringLiteral("704"));
    columns->fitText(1, WidestSerial);

    // The bar belongs to the grid and goes with it. It is put in no layout, since it floats over
    // the rows.
    findBar = new RemoteFindBar(*StringGridRemote);
    findCommand = new QAction(QStringLiteral("Szukaj pilota"), this);
    findCommand->setObjectName(QStringLiteral("FindRemoteCommand"));
    findCommand->setShortcut(QKeySequence::Find);
    // Only while this page shows: a hidden widget's shortcuts are off.
    findCommand->setShortcutContext(Qt::WindowShortcut);
    // Being the action's parent is not enough for the shortcut: Qt reacts to the key only when the
    // action is among a widget's actions.
    addAction(findCommand);
    connect(findCommand, &QAction::triggered, findBar, &RemoteFindBar::openBar);

    // Kept in a member so that addBesideRemoteTools can extend the row after the page is built.
    m_remoteToolsRow = new QHBoxLayout;
    m_remoteToolsRow->addWidget(ToolBarRemotes);
    box->addLayout(m_remoteToolsRow);
    box->addWidget(StringGridRemote, 1);
}

void SheetPage::addBesideRemoteTools(QWidget* bar)
{
    // The stretch of 1 gives the bar the width the tool bar leaves, as that was added with none.
    // Adding it to the layout also makes it a child of the group box, which then owns it.
    m_remoteToolsRow->addWidget(bar, 1);
}

void SheetPage::buildChannels(const SheetDocument& document)
{
    LabelChannels = Hints::named<QGroupBox>(this, "LabelChannels", QStringLiteral("Kanały"));
    auto* box = new QVBoxLayout(LabelChannels);
    box->setContentsMargins(4, 4, 4, 4);
    ToolBarChannels = Hints::named<QToolBar>(LabelChannels, "ToolBarChannels");
    ToolBarChannels->setIconSize(QSize(16, 16));
    ToolButtonChannelEdit = makeToolButton(ToolBarChannels, "ToolButtonChannelEdit",
                                           QStringLiteral("Edycja zaznaczonego kanału"), "edit");
    channelModel = new ChannelGridModel(document, this);
    // Unlike the remote grid, this one keeps the single row selection set in makeGrid.
    StringGridChannels = makeGrid(LabelChannels, "StringGridChannels", channelModel, LabelChannels->title());
    auto* columns = new GridColumns(StringGridChannels, ChannelGridModel::defaultWidths(), 1);
    columns->fitText(2, Texts::format(77, 6553.5));
    // The row count is read once here; a model whose number of rows changed later would need the
    // height worked out anew.
    showAllRows(StringGridChannels, channelModel->rowCount());
    box->addWidget(ToolBarChannels);
    box->addWidget(StringGridChannels);

    PopupMenuChannel = Hints::named<QMenu>(this, "PopupMenuChannel");
    // No member keeps this action; code that needs it can find it by its object name.
    addItem(PopupMenuChannel, "MenuChannelEdit", QStringLiteral("Edycja kanału"));
    connect(StringGridChannels, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area reports the position in its viewport's coordinates, so the viewport has to
        // map it; mapped from the grid, the menu would open too high by the header's height.
        PopupMenuChannel->popup(StringGridChannels->viewport()->mapToGlobal(at));
    });
}

void SheetPage::buildRemoteMenu()
{
    PopupMenuRemote = Hints::named<QMenu>(this, "PopupMenuRemote");
    QMenu* m = PopupMenuRemote;
    // Before the menu is used, PopupMenuRemotePopup enables exactly one of this item and the next,
    // depending on whether the current row is marked.
    MenuMark = addItem(m, "MenuMark", QStringLiteral("Zaznacz"));
    MenuUnmark = addItem(m, "MenuUnmark", QStringLiteral("Odznacz"));
    MenuMarkAll =
        addItem(m, "MenuMarkAll", QStringLiteral("Zaznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_A));
    MenuUnmarkAll =
        addItem(m, "MenuUnmarkAll", QStringLiteral("Odznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_D));
    MenuSwapMArked = addItem(m, "MenuSwapMArked", QStringLiteral("Odwróć zaznaczenie"),
                             QKeySequence(Qt::CTRL | Qt::Key_I));
    MenuSwapItems = addItem(m, "MenuSwapItems", QStringLiteral("Zamień miejscami"));
    m->addSeparator();
    MenuCut = addItem(m, "MenuCut", QStringLiteral("Wytnij"));
    MenuCopy = addItem(m, "MenuCopy", QStringLiteral("Kopiuj"));
    MenuPaste = addItem(m, "MenuPaste", QStringLiteral("Wklej"));
    m->addSeparator();
    MenuRemoteAdd = addItem(m, "MenuRemoteAdd", QStringLiteral("Wpisywanie pilota"));
    // This caption and the next are those for an unmarked current row; PopupMenuRemotePopup
    // changes them to texts 104 and 105 when the row is marked.
    MenuRemoteEdit = addItem(m, "MenuRemoteEdit", Texts::text(106));
    MenuRemoteDel = addItem(m, "MenuRemoteDel", Texts::text(107));
    m->addSeparator();
    MenuRemoteLoadEprom = addItem(m, "MenuRemoteLoadEprom", QStringLiteral("Ładuj pilot z EEPROM"));
    MenuRemoteSaveEprom = addItem(m, "MenuRemoteSaveEprom", QStringLiteral("Zapisz pilot do EEPROM"));
    // The marking keys work on the grid itself, not only in the open menu.
    for (QAction* a : {MenuMarkAll, MenuUnmarkAll, MenuSwapMArked}) {
        // A disabled action ignores its shortcut, so these have to be on from the start. They act
        // on the marks of all slots and depend on neither the current row nor a receiver.
        a->setEnabled(true);
        StringGridRemote->addAction(a);
    }
    connect(StringGridRemote, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // popup() returns at once and does not wait for a choice; the chosen action reports itself
        // through its own signal.
        PopupMenuRemote->popup(StringGridRemote->viewport()->mapToGlobal(at));
    });
}
