#include "gui/lists/TJournalForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/events/JournalLine.h"
#include "core/events/WriteJournal.h"
#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/ProgramName.h"

TJournalForm::TJournalForm(QWidget* parent) : QDialog(parent), m_path(WriteJournal::defaultPath())
{
    setObjectName(QStringLiteral("JournalForm"));
    setWindowTitle(QStringLiteral("Dziennik zapisów"));
    setSizeGripEnabled(true);

    LabelIdentifier = new QLabel(QStringLiteral("Identyfikator:"), this);
    LabelIdentifier->setObjectName(QStringLiteral("LabelIdentifier"));
    EditIdentifier = new QLineEdit(this);
    EditIdentifier->setObjectName(QStringLiteral("EditIdentifier"));
    EditIdentifier->setAccessibleName(QStringLiteral("Identyfikator"));
    EditIdentifier->setClearButtonEnabled(true);
    LabelIdentifier->setBuddy(EditIdentifier);
    connect(EditIdentifier, &QLineEdit::textChanged, this, &TJournalForm::refresh);

    CheckBoxSince = new QCheckBox(QStringLiteral("Od dnia:"), this);
    CheckBoxSince->setObjectName(QStringLiteral("CheckBoxSince"));
    DateSince = new QDateEdit(QDate::currentDate(), this);
    DateSince->setObjectName(QStringLiteral("DateSince"));
    DateSince->setAccessibleName(QStringLiteral("Od dnia"));
    DateSince->setCalendarPopup(true);
    DateSince->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateSince->setEnabled(false);
    connect(CheckBoxSince, &QCheckBox::toggled, DateSince, &QWidget::setEnabled);
    connect(CheckBoxSince, &QCheckBox::toggled, this, &TJournalForm::refresh);
    connect(DateSince, &QDateEdit::dateChanged, this, &TJournalForm::refresh);

    m_model = new QStandardItemModel(0, 7, this);
    GridJournal = new QTableView(this);
    GridJournal->setObjectName(QStringLiteral("GridJournal"));
    GridJournal->setAccessibleName(QStringLiteral("Zapisy do odbiorników"));
    GridJournal->setModel(m_model);
    GridJournal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridJournal->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridJournal->setWordWrap(false);
    GridJournal->verticalHeader()->hide();
    GridJournal->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridJournal->verticalHeader()->setDefaultSectionSize(GridJournal->fontMetrics().height() + 4);
    GridJournal->horizontalHeader()->setStretchLastSection(true);

    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    ButtonCopy = new QPushButton(QStringLiteral("&Kopiuj jako tekst"), this);
    ButtonCopy->setObjectName(QStringLiteral("ButtonCopy"));
    ButtonCopy->setAutoDefault(false);
    connect(ButtonCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(text()); });
    ButtonClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* filters = new QHBoxLayout;
    filters->addWidget(LabelIdentifier);
    filters->addWidget(EditIdentifier, 1);
    filters->addSpacing(12);
    filters->addWidget(CheckBoxSince);
    filters->addWidget(DateSince);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCount, 1);
    bottom->addWidget(ButtonCopy);
    bottom->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(GridJournal, 1);
    layout->addLayout(bottom);

    refreshTexts();
    setMinimumSize(QSize(480, 260).expandedTo(minimumSizeHint()));
    resize(QSize(900, 460).expandedTo(QSize(TitleBarWidth(this), 0)));
}

void TJournalForm::refreshTexts()
{
    m_model->setHorizontalHeaderLabels({Texts::text(607), Texts::text(608), Texts::text(591),
                                        Texts::text(590), Texts::text(609), Texts::text(610),
                                        Texts::text(611)});
}

QString TJournalForm::kindText(JournalEntry::Kind kind)
{
    switch (kind) {
    case JournalEntry::Kind::Whole:
        return Texts::text(612);
    case JournalEntry::Kind::Remotes:
        return Texts::text(613);
    case JournalEntry::Kind::Settings:
        return Texts::text(614);
    case JournalEntry::Kind::Security:
        return Texts::text(615);
    case JournalEntry::Kind::Reset:
        return Texts::text(616);
    }
    return {};
}

QString TJournalForm::outcomeText(JournalEntry::Outcome outcome)
{
    switch (outcome) {
    case JournalEntry::Outcome::Completed:
        return Texts::text(617);
    case JournalEntry::Outcome::CutShort:
        return Texts::text(618);
    case JournalEntry::Outcome::Failed:
        return Texts::text(619);
    }
    return {};
}

void TJournalForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        refresh();
}

void TJournalForm::refresh()
{
    WriteJournal journal(m_path);
    const WriteJournal::Filter filter{EditIdentifier->text().trimmed(),
                                      CheckBoxSince->isChecked() ? DateSince->date() : QDate()};
    if (!journal.read(filter, &m_entries))
        Dialogs::current().messageBox(
            this, Texts::format(621, qUtf8Printable(m_path), qUtf8Printable(journal.errorString())),
            programName(), Mb::Ok | Mb::IconError);
    m_model->removeRows(0, m_model->rowCount());
    refreshTexts();
    for (const JournalEntry& e : m_entries)
        m_model->appendRow(
            {new QStandardItem(QLocale().toString(e.when, QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
             new QStandardItem(e.receiver), new QStandardItem(e.identifier), new QStandardItem(e.file),
             new QStandardItem(kindText(e.kind)), new QStandardItem(QString(e.written).replace(u'\n', u' ')),
             new QStandardItem(outcomeText(e.outcome))});
    GridJournal->resizeColumnsToContents();
    LabelCount->setText(Texts::format(620, int(m_entries.size())));
}

QString TJournalForm::text() const
{
    QString out;
    for (const JournalEntry& e : m_entries)
        out += QStringList{e.when.toString(Qt::ISODate),
                           e.receiver,
                           e.identifier,
                           e.file,
                           kindText(e.kind),
                           QString(e.written).replace(u'\n', QStringLiteral("; ")),
                           outcomeText(e.outcome)}
                   .join(u'\t') +
               u'\n';
    return out;
}
