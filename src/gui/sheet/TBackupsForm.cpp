#include "gui/sheet/TBackupsForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/language/Texts.h"
#include "core/sheet/SheetBackupList.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"

namespace {

// The language entries of the window's texts.
constexpr int Caption = 531;
constexpr int OpenCaption = 535;
constexpr int CloseCaption = 536;
constexpr int ListName = 537;
constexpr int Headers[] = {538, 539, 540, 541};
constexpr int Info = 542;
constexpr int LeftOut = 543;
constexpr int Newest = 544;
constexpr int UnknownVersion = 545;
constexpr int NoBackups = 546;
// A backup's file name rides on each row.
constexpr int PathRole = Qt::UserRole + 1;
// Rows the window shows without scrolling.
constexpr int VisibleRows = 12;

} // namespace

TBackupsForm::TBackupsForm(const QString& folder, std::function<bool(const QString&)> open, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_open(std::move(open))
{
    setObjectName(QStringLiteral("BackupsForm"));
    setWindowTitle(Texts::text(Caption));
    setSizeGripEnabled(true);

    LabelInfo = new QLabel(Texts::text(Info), this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setWordWrap(true);

    ListBackups = new QTreeWidget(this);
    ListBackups->setObjectName(QStringLiteral("ListBackups"));
    ListBackups->setAccessibleName(Texts::text(ListName));
    ListBackups->setColumnCount(ColumnCount);
    ListBackups->setRootIsDecorated(false);
    ListBackups->setUniformRowHeights(true);
    ListBackups->setAllColumnsShowFocus(true);
    ListBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBackups->header()->setStretchLastSection(false);
    ListBackups->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListBackups->header()->setSectionResizeMode(IdentifierColumn, QHeaderView::Stretch);
    ListBackups->setTextElideMode(Qt::ElideRight);
    connect(ListBackups, &QTreeWidget::itemSelectionChanged, this, &TBackupsForm::selectionChanged);
    connect(ListBackups, &QTreeWidget::itemActivated, this, [this] {
        if (!chosenPath().isEmpty())
            accept();
    });

    LabelNote = new QLabel(this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    LabelNote->setWordWrap(true);
    LabelNote->setTextFormat(Qt::PlainText);
    LabelNote->hide();

    ButtonOpen = new QPushButton(Texts::text(OpenCaption), this);
    ButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    ButtonOpen->setDefault(true);
    ButtonClose = new QPushButton(Texts::text(CloseCaption), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(ButtonOpen, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOpen);
    buttons->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelInfo);
    layout->addWidget(ListBackups, 1);
    layout->addWidget(LabelNote);
    layout->addLayout(buttons);

    // The folder is read when the window opens, never at the program's start.
    setHeaders();
    selectionChanged();
    const int rows = ListBackups->fontMetrics().height() * (VisibleRows + 2);
    resize(QSize(760, rows + 120).expandedTo(minimumSizeHint()).expandedTo(QSize(TitleBarWidth(this), 0)));
}

void TBackupsForm::setHeaders()
{
    QStringList headers;
    for (const int header : Headers)
        headers << Texts::text(header);
    ListBackups->setHeaderLabels(headers);
}

void TBackupsForm::refresh()
{
    setHeaders();
    ListBackups->clear();

    SheetBackupList list(m_folder);
    QStringList notes;
    if (!list.refresh())
        notes << list.errorString();
    const QLocale locale = QLocale::c();
    QList<QTreeWidgetItem*> items;
    for (const SheetBackupList::Entry& entry : list.entries()) {
        auto* item = new QTreeWidgetItem;
        item->setText(WhenColumn, locale.toString(entry.when, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item->setText(IdentifierColumn, entry.identifier);
        item->setToolTip(IdentifierColumn, entry.identifier);
        item->setText(RemotesColumn, QString::number(entry.remotes));
        item->setTextAlignment(RemotesColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(VersionColumn, entry.version.isEmpty() ? Texts::text(UnknownVersion) : entry.version);
        item->setData(WhenColumn, PathRole, entry.path);
        item->setToolTip(WhenColumn, entry.path);
        items.append(item);
    }
    ListBackups->addTopLevelItems(items);
    if (list.entries().isEmpty() && notes.isEmpty())
        notes << Texts::text(NoBackups);
    if (list.truncated())
        notes << Texts::format(Newest, int(list.entries().size()));
    if (!list.problems().isEmpty()) {
        notes << Texts::format(LeftOut, int(list.problems().size()));
        // Each one named where the note is: the list of what was left out.
        LabelNote->setToolTip(list.problems().join(u'\n'));
    } else {
        LabelNote->setToolTip(QString());
    }
    LabelNote->setText(notes.join(u'\n'));
    LabelNote->setVisible(!notes.isEmpty());
    if (!items.isEmpty())
        ListBackups->setCurrentItem(items.first());
    selectionChanged();
}

QString TBackupsForm::chosenPath() const
{
    const QList<QTreeWidgetItem*> selected = ListBackups->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(WhenColumn, PathRole).toString();
}

void TBackupsForm::selectionChanged()
{
    ButtonOpen->setEnabled(!chosenPath().isEmpty());
}

void TBackupsForm::MainMenuBackupsClick()
{
    refresh();
    ListBackups->setFocus();
    if (Dialogs::current().exec(this) != QDialog::Accepted)
        return;
    const QString path = chosenPath();
    if (!path.isEmpty() && m_open)
        m_open(path);
}
