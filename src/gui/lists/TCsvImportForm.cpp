#include "gui/lists/TCsvImportForm.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetCsvColumns.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/RadioGroup.h"

namespace {

QTableView* makeGrid(QStandardItemModel* model, QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setAccessibleName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QVBoxLayout* framed(QGroupBox* group, QWidget* inside)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(inside);
    return layout;
}

} // namespace

TCsvImportForm::TCsvImportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CsvImportForm"));
    setWindowTitle(QStringLiteral("Import z pliku CSV"));
    setSizeGripEnabled(true);

    RadioGroupPlace = new RadioGroup(QStringLiteral("Gdzie dodać"), this);
    RadioGroupPlace->setObjectName(QStringLiteral("RadioGroupPlace"));
    RadioGroupPlace->addItem(QStringLiteral("Do pozycji podanych w pliku"));
    RadioGroupPlace->addItem(QStringLiteral("Do pierwszych wolnych pozycji"));
    RadioGroupPlace->setItemIndex(0);
    connect(RadioGroupPlace, &RadioGroup::itemIndexChanged, this, [this](int index) {
        if (index >= 0)
            Q_EMIT placementChosen(placement());
    });

    m_rows = new QStandardItemModel(0, 10, this);
    GroupBoxRows = new QGroupBox(QStringLiteral("Piloty do dodania"), this);
    GroupBoxRows->setObjectName(QStringLiteral("GroupBoxRows"));
    GridRows = makeGrid(m_rows, GroupBoxRows, GroupBoxRows->title());
    GridRows->setObjectName(QStringLiteral("GridRows"));
    framed(GroupBoxRows, GridRows);

    m_refused = new QStandardItemModel(0, 3, this);
    GroupBoxRefused = new QGroupBox(QStringLiteral("Odrzucone wiersze"), this);
    GroupBoxRefused->setObjectName(QStringLiteral("GroupBoxRefused"));
    GridRefused = makeGrid(m_refused, GroupBoxRefused, GroupBoxRefused->title());
    GridRefused->setObjectName(QStringLiteral("GridRefused"));
    GridRefused->setFixedHeight(GridRefused->verticalHeader()->defaultSectionSize() * 6 + 8);
    framed(GroupBoxRefused, GridRefused);

    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(RadioGroupPlace);
    layout->addWidget(GroupBoxRows, 1);
    layout->addWidget(GroupBoxRefused);
    layout->addWidget(LabelSummary);
    layout->addLayout(buttons.row);

    refreshTexts();
    setMinimumSize(QSize(420, 300).expandedTo(minimumSizeHint()));
    resize(QSize(760, 520).expandedTo(QSize(TitleBarWidth(this), 0)));
}

void TCsvImportForm::refreshTexts()
{
    m_rows->setHorizontalHeaderLabels({Texts::text(556), Texts::text(30), Texts::text(391), Texts::text(31),
                                       Texts::text(32), Texts::text(33), Texts::text(34), Texts::text(35),
                                       Texts::text(474), Texts::text(575)});
    m_refused->setHorizontalHeaderLabels({Texts::text(556), Texts::text(557), Texts::text(558)});
}

QString TCsvImportForm::reasonText(SheetCsvImport::Refusal reason)
{
    using R = SheetCsvImport::Refusal;
    switch (reason) {
    case R::BadSerial:
        return Texts::text(560);
    case R::SlotOutOfRange:
        return Texts::text(561);
    case R::SerialInSheet:
        return Texts::text(562);
    case R::SlotTaken:
        return Texts::text(563);
    case R::NoFreeSlot:
        return Texts::text(564);
    case R::BadButtons:
        return Texts::text(565);
    case R::BadCopyLock:
        return Texts::text(566);
    case R::BadCounter:
        return Texts::text(567);
    case R::BadDescription:
        return Texts::text(568);
    }
    return {};
}

SheetCsvImport::Placement TCsvImportForm::placement() const
{
    return RadioGroupPlace->itemIndex() == 1 ? SheetCsvImport::Placement::Free
                                             : SheetCsvImport::Placement::Slots;
}

void TCsvImportForm::setPlan(const SheetCsvImport& plan, SheetCsvImport::Placement placement)
{
    {
        const QSignalBlocker quiet(RadioGroupPlace);
        RadioGroupPlace->setItemIndex(placement == SheetCsvImport::Placement::Free ? 1 : 0);
    }
    const QString yes = Texts::text(576);
    const QString no = Texts::text(577);
    m_rows->removeRows(0, m_rows->rowCount());
    for (const SheetCsvImport::Row& row : plan.rows()) {
        const RemoteRecord& r = row.record;
        QList<QStandardItem*> items{
            new QStandardItem(QString::number(row.line)), new QStandardItem(QString::number(row.slot + 1)),
            new QStandardItem(FormatSerial(r.SerialWord)), new QStandardItem(r.Description.toString())};
        for (std::uint16_t mask : r.ButtonChannels)
            items << new QStandardItem(SheetCsvColumns::channelList(mask));
        items << new QStandardItem(r.isCopyLocked() ? yes : no)
              << new QStandardItem(QString::number(r.Counter));
        m_rows->appendRow(items);
    }
    m_refused->removeRows(0, m_refused->rowCount());
    refreshTexts();
    for (const SheetCsvImport::Refused& refused : plan.refused())
        m_refused->appendRow({new QStandardItem(QString::number(refused.line)),
                              new QStandardItem(reasonText(refused.reason)),
                              new QStandardItem(refused.field)});
    GridRows->resizeColumnsToContents();
    GridRefused->resizeColumnsToContents();
    GroupBoxRefused->setVisible(!plan.refused().isEmpty());
    LabelSummary->setText(Texts::format(559, int(plan.rows().size()), int(plan.refused().size())));
    ButtonOk->setEnabled(!plan.rows().isEmpty());
}
