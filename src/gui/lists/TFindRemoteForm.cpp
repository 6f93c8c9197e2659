#include "gui/lists/TFindRemoteForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/ProgramName.h"

TFindRemoteForm::TFindRemoteForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindRemoteForm"));
    setWindowTitle(QStringLiteral("Znajdź pilota w archiwum"));
    setSizeGripEnabled(true);

    LabelSerial = new QLabel(QStringLiteral("Numer seryjny:"), this);
    LabelSerial->setObjectName(QStringLiteral("LabelSerial"));
    EditSerial = new QLineEdit(this);
    EditSerial->setObjectName(QStringLiteral("EditSerial"));
    EditSerial->setPlaceholderText(QStringLiteral("np. 2311458 lub (M) 2311458"));
    EditSerial->setAccessibleName(QStringLiteral("Numer seryjny"));
    EditSerial->setMaxLength(20);
    LabelSerial->setBuddy(EditSerial);
    ButtonFind = new QPushButton(QStringLiteral("&Szukaj"), this);
    ButtonFind->setObjectName(QStringLiteral("ButtonFind"));
    ButtonFind->setDefault(true);
    connect(ButtonFind, &QPushButton::clicked, this, &TFindRemoteForm::find);
    connect(EditSerial, &QLineEdit::returnPressed, this, &TFindRemoteForm::find);

    LabelFolders = new QLabel(this);
    LabelFolders->setObjectName(QStringLiteral("LabelFolders"));
    ButtonFolders = new QPushButton(QStringLiteral("&Katalogi..."), this);
    ButtonFolders->setObjectName(QStringLiteral("ButtonFolders"));
    ButtonFolders->setAutoDefault(false);
    connect(ButtonFolders, &QPushButton::clicked, this, [this] {
        if (m_chooseFolders)
            m_chooseFolders();
        showFolders();
    });

    LabelProgress = new QLabel(this);
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    ButtonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    ButtonCancel->setEnabled(false);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFindRemoteForm::cancel);

    m_model = new QStandardItemModel(0, 6, this);
    GridHits = new QTableView(this);
    GridHits->setObjectName(QStringLiteral("GridHits"));
    GridHits->setAccessibleName(QStringLiteral("Pliki z tym pilotem"));
    GridHits->setModel(m_model);
    GridHits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridHits->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHits->setSelectionMode(QAbstractItemView::SingleSelection);
    GridHits->setWordWrap(false);
    GridHits->setTextElideMode(Qt::ElideMiddle);
    GridHits->verticalHeader()->hide();
    GridHits->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridHits->verticalHeader()->setDefaultSectionSize(GridHits->fontMetrics().height() + 4);
    GridHits->horizontalHeader()->setStretchLastSection(true);
    connect(GridHits, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.row() >= 0 && index.row() < m_hits.size())
            Q_EMIT openRequested(m_hits[index.row()].path);
    });

    ButtonClose = new QPushButton(QStringLiteral("&Zamknij"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    connect(ButtonClose, &QPushButton::clicked, this, &TFindRemoteForm::reject);

    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(LabelSerial);
    serialRow->addWidget(EditSerial, 1);
    serialRow->addWidget(ButtonFind);
    auto* foldersRow = new QHBoxLayout;
    foldersRow->addWidget(LabelFolders, 1);
    foldersRow->addWidget(ButtonFolders);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(LabelProgress, 1);
    progressRow->addWidget(ButtonCancel);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(serialRow);
    layout->addLayout(foldersRow);
    layout->addLayout(progressRow);
    layout->addWidget(GridHits, 1);
    layout->addLayout(closeRow);

    refreshTexts();
    setMinimumSize(QSize(420, 260).expandedTo(minimumSizeHint()));
    resize(QSize(760, 420).expandedTo(QSize(TitleBarWidth(this), 0)));
}

TFindRemoteForm::~TFindRemoteForm()
{
    cancel();
    if (m_worker)
        m_worker->wait();
}

void TFindRemoteForm::setFolders(std::function<QStringList()> folders, std::function<void()> chooseFolders)
{
    m_folders = std::move(folders);
    m_chooseFolders = std::move(chooseFolders);
}

void TFindRemoteForm::setSerial(const QString& text)
{
    EditSerial->setText(text);
}

void TFindRemoteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    showFolders();
    refreshTexts();
    EditSerial->setFocus();
    EditSerial->selectAll();
}

void TFindRemoteForm::refreshTexts()
{
    m_model->setHorizontalHeaderLabels({Texts::text(590), Texts::text(591), Texts::text(30), Texts::text(391),
                                        Texts::text(31), Texts::text(592)});
}

void TFindRemoteForm::showFolders()
{
    LabelFolders->setText(Texts::format(593, int(m_folders ? m_folders().size() : 0)));
}

void TFindRemoteForm::message(const QString& text)
{
    Dialogs::current().messageBox(this, text, programName(), Mb::Ok | Mb::IconInformation);
}

bool TFindRemoteForm::find()
{
    if (m_worker)
        return false;
    const std::uint32_t serial = SerialFinder::parse(EditSerial->text());
    if (serial == 0) {
        message(Texts::text(597));
        EditSerial->setFocus();
        return false;
    }
    const QStringList entries = m_folders ? m_folders() : QStringList();
    if (entries.isEmpty()) {
        message(Texts::text(598));
        return false;
    }
    m_model->removeRows(0, m_model->rowCount());
    m_hits.clear();
    m_finder = std::make_unique<SerialFinder>(serial);
    // Progress comes from the worker: queued to this thread.
    m_finder->setProgress([this](int read, const QString&) {
        QMetaObject::invokeMethod(
            this, [this, read] { showProgress(read); }, Qt::QueuedConnection);
    });
    SerialFinder* finder = m_finder.get();
    m_worker = QThread::create([finder, entries] { finder->run(entries); });
    connect(m_worker, &QThread::finished, this, &TFindRemoteForm::finished);
    ButtonFind->setEnabled(false);
    ButtonCancel->setEnabled(true);
    showProgress(0);
    m_worker->start();
    return true;
}

void TFindRemoteForm::showProgress(int read)
{
    if (m_worker)
        LabelProgress->setText(Texts::format(594, read));
}

void TFindRemoteForm::cancel()
{
    if (m_finder && m_worker)
        m_finder->cancel();
}

void TFindRemoteForm::finished()
{
    m_worker->deleteLater();
    m_worker = nullptr;
    ButtonFind->setEnabled(true);
    ButtonCancel->setEnabled(false);
    m_hits = m_finder->hits();
    const int read = m_finder->filesRead();
    m_model->removeRows(0, m_model->rowCount());
    refreshTexts();
    for (const SerialFinder::Hit& hit : m_hits)
        m_model->appendRow({new QStandardItem(hit.path), new QStandardItem(hit.identifier),
                            new QStandardItem(QString::number(hit.slot + 1)),
                            new QStandardItem(FormatSerial(hit.serialWord)),
                            new QStandardItem(hit.description),
                            new QStandardItem(QLocale().toString(hit.modified, QLocale::ShortFormat))});
    GridHits->resizeColumnsToContents();
    LabelProgress->setText(m_hits.isEmpty() ? Texts::format(596, read)
                                            : Texts::format(595, int(m_hits.size()), read));
    if (!m_hits.isEmpty())
        GridHits->selectRow(0);
    Q_EMIT searchEnded();
}

void TFindRemoteForm::reject()
{
    // Closing stops a search still running; its results are dropped.
    cancel();
    QDialog::reject();
}
