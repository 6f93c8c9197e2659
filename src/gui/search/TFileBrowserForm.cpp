/*
 * Lets the user build the list of folders and files to search, and keeps it in the settings store.
 * Paths come from the tree, the backup button or the store, and all of them enter through
 * AddFolder, where m_folders decides what may be listed and the list box follows its answer. The
 * two hold the same paths, so code that removes from one must remove from the other and then call
 * updateOk. Each showing discards what the window held and loads the stored list; only OK writes
 * it back.
 */
#include "gui/search/TFileBrowserForm.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

#include "core/language/Texts.h"
#include "core/sheet/SheetBackup.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/Hints.h"

const QString TFileBrowserForm::Section = QString::fromLatin1(SettingsKeys::SearchFoldersSection);

namespace {

const QString Caption = QStringLiteral("Corvald");
// The list never takes more of the window's width than this.
constexpr double ListShare = 0.8;

// Sorted by text as a reader sorts it, not by character codes.
class PathItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    // The list box sorts with this operator once sorting is enabled, so it also decides the order
    // in which entries() returns the paths and OK stores them.
    bool operator<(const QListWidgetItem& other) const override
    {
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// Stacks a title above content and returns the panel that holds both. The layout makes content a
// child of the panel, whatever parent it was created with, and gives it all the spare height. The
// title also serves as the accessible name.
QWidget* titledPanel(QWidget* parent, const char* titleName, const QString& title, QWidget* content)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* label = Hints::named<QLabel>(panel, titleName, title);
    label->setBuddy(content);
    layout->addWidget(label);
    layout->addWidget(content, 1);
    content->setAccessibleName(title);
    return panel;
}

QPushButton* arrowButton(QWidget* parent, const char* name, QStyle::StandardPixmap arrow, const QString& hint)
{
    auto* button = Hints::named<QPushButton>(parent, name);
    button->setIcon(parent->style()->standardIcon(arrow, nullptr, button));
    // Without this, a focused arrow would become the dialog's default button and Enter would press
    // it instead of OK.
    button->setAutoDefault(false);
    Hints::set(button, hint);
    button->setAccessibleName(Hints::shortPart(hint));
    return button;
}

} // namespace

TFileBrowserForm::TFileBrowserForm(SettingsFile& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_backupFolder(SheetBackup::defaultFolder())
{
    setObjectName(QStringLiteral("FileBrowserForm"));
    setWindowTitle(QStringLiteral("Wybierz elementy do wyszukiwania opisu dla nastaw"));
    setSizeGripEnabled(true);

    Splitter = Hints::named<QSplitter>(this, "Splitter", Qt::Horizontal);
    Splitter->setChildrenCollapsible(false);

    ShellTreeView = Hints::named<QTreeView>(this, "ShellTreeView");
    ShellTreeView->setHeaderHidden(true);
    ShellTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the tree itself
    // would not see the right clicks.
    ShellTreeView->viewport()->installEventFilter(this);
    // A double click opens a folder, as in any tree, and adds a settings file.
    connect(ShellTreeView, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_model && !m_model->isDir(index))
            AddFolder(QDir::toNativeSeparators(m_model->filePath(index)));
    });

    ListBoxFiles = Hints::named<QListWidget>(this, "ListBoxFiles");
    ListBoxFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBoxFiles->setSortingEnabled(true);
    ListBoxFiles->setTextElideMode(Qt::ElideMiddle);

    // The two arrows sit one above the other in a narrow column between the
    // tree and the list; it moves with the splitter.
    auto* buttonColumn = Hints::named<QWidget>(this, "PanelButtons");
    ButtonAdd = arrowButton(buttonColumn, "ButtonAdd", QStyle::SP_ArrowRight,
                            QStringLiteral("Dodaj zaznaczony katalog lub plik do listy"));
    ButtonDel = arrowButton(buttonColumn, "ButtonDel", QStyle::SP_ArrowLeft,
                            QStringLiteral("Usuń zaznaczone pozycje z listy"));
    connect(ButtonAdd, &QPushButton::clicked, this, &TFileBrowserForm::ButtonAddClick);
    connect(ButtonDel, &QPushButton::clicked, this, &TFileBrowserForm::ButtonDelClick);
    auto* columnLayout = new QVBoxLayout(buttonColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    columnLayout->addStretch(1);
    columnLayout->addWidget(ButtonAdd, 0, Qt::AlignHCenter);
    columnLayout->addWidget(ButtonDel, 0, Qt::AlignHCenter);
    columnLayout->addStretch(1);
    // At least 48 pixels, or the button with 8 to spare: a button 32 wide gives 40 and so 48, one
    // 50 wide gives 58.
    buttonColumn->setFixedWidth(qMax(48, ButtonAdd->sizeHint().width() + 8));

    Splitter->addWidget(
        titledPanel(Splitter, "LabelAvailable", QStringLiteral("Dostępne katalogi"), ShellTreeView));
    Splitter->addWidget(buttonColumn);
    Splitter->addWidget(
        titledPanel(Splitter, "LabelSelected", QStringLiteral("Wybrane katalogi"), ListBoxFiles));
    // Panes 0 and 2 are the tree and the list, which share extra width equally; pane 1 is the
    // arrow column, whose width is fixed.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(2, 1);

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &TFileBrowserForm::ButtonOkClick);
    ButtonClear = Hints::named<QPushButton>(this, "ButtonClear", QStringLiteral("&Wyczyść listę"));
    ButtonClear->setAutoDefault(false);
    connect(ButtonClear, &QPushButton::clicked, this, &TFileBrowserForm::ButtonClearClick);
    buttons.row->insertWidget(0, ButtonClear);
    ButtonBackups = Hints::named<QPushButton>(this, "ButtonBackups", QStringLiteral("&Kopie zapasowe"));
    ButtonBackups->setAutoDefault(false);
    Hints::set(ButtonBackups,
               QStringLiteral("Dodaje do listy folder kopii zapasowych odczytów z odbiornika"));
    connect(ButtonBackups, &QPushButton::clicked, this, &TFileBrowserForm::ButtonBackupsClick);
    buttons.row->insertWidget(1, ButtonBackups);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Splitter, 1);
    layout->addLayout(buttons.row);

    // Needs both the list and the OK button to exist; the list is still empty, so OK starts
    // disabled.
    updateOk();
    setMinimumSize(QSize(350, 350).expandedTo(minimumSizeHint()));
    resize(QSize(820, 480).expandedTo(QSize(TitleBarWidth(this), 0)));
    Splitter->setSizes({width() / 2, buttonColumn->width(), width() / 2});
}

QStringList TFileBrowserForm::entries() const
{
    QStringList paths;
    for (int i = 0; i < ListBoxFiles->count(); ++i)
        paths << ListBoxFiles->item(i)->text();
    return paths;
}

void TFileBrowserForm::AddFolder(const QString& path)
{
    // m_folders judges the path first, and the list box changes only when it was added. An ignored
    // or already listed path passes without a message; one below a listed folder is refused with a
    // warning.
    const FolderList::AddResult result = m_folders.add(path);
    switch (result.outcome) {
    case FolderList::Outcome::Ignored:
    case FolderList::Outcome::AlreadyListed:
        break;
    case FolderList::Outcome::BelowListed:
        Dialogs::current().messageBox(this, Texts::format(24, qUtf8Printable(result.folder)), Caption,
                                      Mb::Ok | Mb::IconWarning);
        break;
    case FolderList::Outcome::Added:
    case FolderList::Outcome::AddedRemovedNested:
        // Goes from the last row to the first, because taking a row out moves the later ones up
        // and a forward loop would skip some. takeItem hands the item over to the caller, hence
        // the delete.
        for (int i = ListBoxFiles->count() - 1; i >= 0; --i)
            if (result.removed.contains(ListBoxFiles->item(i)->text()))
                delete ListBoxFiles->takeItem(i);
        ListBoxFiles->addItem(new PathItem(m_icons.icon(QFileInfo(path)), path));
        if (!result.removed.isEmpty())
            Dialogs::current().messageBox(this, Texts::format(25, qUtf8Printable(path)), Caption,
                                          Mb::Ok | Mb::IconWarning);
        break;
    }
    updateOk();
}

void TFileBrowserForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading then would throw away changes not yet confirmed with OK.
    if (!event->spontaneous())
        FormShow();
}

void TFileBrowserForm::FormShow()
{
    if (!m_model)
        createTree();
    ListBoxFiles->clear();
    m_folders.clear();
    updateOk();
    // The keys are expected to be "0", "1", "2" and so on without gaps, as ButtonOkClick writes
    // them: three keys mean reading "0" to "2". Each path goes through AddFolder again, so a
    // stored list with one folder inside another can bring up its warning here.
    const int count = int(m_settings.sectionKeys(Section).size());
    for (int n = 0; n < count; ++n)
        AddFolder(m_settings.readString(Section, QString::number(n)));
}

void TFileBrowserForm::createTree()
{
    m_model = new QFileSystemModel(this);
    m_model->setObjectName(QStringLiteral("ShellTreeModel"));
    // Folders and settings files in any letter case; hidden folders stay out,
    // as the search walks no folder whose name begins with a dot. The tree is
    // read as it opens and not refreshed after.
    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    // AllDirs lists folders whatever their names, so the name filter below applies to files only.
    // Leaving out QDir::Hidden is what keeps hidden folders away.
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setNameFilters({QStringLiteral("*.qel")});
    // Files that do not match are left out; by default the model would show them greyed.
    m_model->setNameFilterDisables(false);
    m_model->setRootPath(QDir::rootPath());
    ShellTreeView->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        ShellTreeView->hideColumn(column);

    // The whole file system is there; the user's home starts open and selected.
    const QString home = QDir::homePath();
    const QModelIndex homeIndex = m_model->index(home);
    // Expanding home alone would not show it, since each folder above must be open too. For
    // /home/user this opens user, then home, then the root.
    for (QModelIndex i = homeIndex; i.isValid(); i = i.parent())
        ShellTreeView->expand(i);
    ShellTreeView->setCurrentIndex(homeIndex);
    // Folders are read in the background: keep home in view until it is read.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_model, &QFileSystemModel::directoryLoaded, this,
                          [this, home, connection](const QString& path) {
                              // Scrolls to the current item, not to home itself, so a selection
                              // the user has made meanwhile stays in view.
                              ShellTreeView->scrollTo(ShellTreeView->currentIndex());
                              // The connection's handle exists only after connect returns, so the
                              // lambda reaches it through the shared holder to end itself once
                              // home is loaded.
                              if (path == home)
                                  disconnect(*connection);
                          });
}

void TFileBrowserForm::ButtonAddClick()
{
    if (!m_model)
        return;
    const QModelIndex index = ShellTreeView->currentIndex();
    if (index.isValid())
        AddFolder(QDir::toNativeSeparators(m_model->filePath(index)));
}

void TFileBrowserForm::ButtonDelClick()
{
    // selectedItems returns a separate list of pointers, so deleting items does not disturb the
    // loop. The path must leave m_folders first, while the item still has its text.
    for (QListWidgetItem* item : ListBoxFiles->selectedItems()) {
        m_folders.remove(item->text());
        delete item;
    }
    updateOk();
}

void TFileBrowserForm::ButtonClearClick()
{
    // Empties the window's list only; the stored one stays until OK, and OK is disabled while the
    // list is empty.
    ListBoxFiles->clear();
    m_folders.clear();
    updateOk();
}

void TFileBrowserForm::ButtonBackupsClick()
{
    // Listed even before the first copy is made: the search passes over a
    // folder that does not exist yet.
    AddFolder(QDir::toNativeSeparators(m_backupFolder));
}

void TFileBrowserForm::ButtonOkClick()
{
    // The old section goes first, or a shorter list would leave keys behind: with five stored and
    // three now, "3" and "4" would survive and come back at the next showing.
    m_settings.eraseSection(Section);
    const QStringList paths = entries();
    for (int n = 0; n < paths.size(); ++n)
        m_settings.writeString(Section, QString::number(n), paths.at(n));
    accept();
}

void TFileBrowserForm::updateOk()
{
    ButtonOk->setEnabled(ListBoxFiles->count() > 0);
}

void TFileBrowserForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    keepListNarrow();
}

void TFileBrowserForm::keepListNarrow()
{
    QList<int> sizes = Splitter->sizes();
    if (sizes.size() != 3)
        return;
    // At a window width of 1000 the list may have 800. Sizes of 80, 48 and 860 become 140, 48 and
    // 800: the tree gets the 60 taken from the list, and the sum stays the same.
    const int most = int(width() * ListShare);
    if (sizes[2] > most) {
        sizes[0] += sizes[2] - most;
        sizes[2] = most;
        Splitter->setSizes(sizes);
    }
}

bool TFileBrowserForm::eventFilter(QObject* watched, QEvent* event)
{
    // A right click selects the item under the mouse, as a left click does.
    if (watched == ShellTreeView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex index = ShellTreeView->indexAt(mouse->position().toPoint());
            if (index.isValid())
                ShellTreeView->setCurrentIndex(index);
        }
    }
    // The right click is not consumed, so the tree still handles it, now with the clicked item
    // current.
    return QDialog::eventFilter(watched, event);
}
