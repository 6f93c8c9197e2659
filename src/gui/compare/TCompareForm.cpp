#include "gui/compare/TCompareForm.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "core/compare/ComparisonRows.h"
#include "core/compare/ComparisonTexts.h"
#include "core/compare/SheetComparison.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetDocument.h"
#include "gui/compare/CompareModel.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/Hints.h"
#include "gui/widgets/ProgramName.h"

namespace {

constexpr int SettingsFilter = 221; // "Pliki nastaw (*.qel)|*.qel|..."

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TCompareForm::TCompareForm(const Parts& parts, QWidget* parent) : QDialog(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(QStringLiteral("Porównaj"));
    setSizeGripEnabled(true);

    GroupBoxWhat = named(new QGroupBox(QStringLiteral("Co porównać"), this), "GroupBoxWhat");
    RadioButtonReceiver =
        named(new QRadioButton(QStringLiteral("Arkusz z odbiornikiem"), GroupBoxWhat), "RadioButtonReceiver");
    RadioButtonFile =
        named(new QRadioButton(QStringLiteral("Arkusz z plikiem"), GroupBoxWhat), "RadioButtonFile");
    RadioButtonFiles =
        named(new QRadioButton(QStringLiteral("Plik z plikiem"), GroupBoxWhat), "RadioButtonFiles");
    RadioButtonReceiver->setChecked(true);
    auto* whatLayout = new QHBoxLayout(GroupBoxWhat);
    for (QRadioButton* radio : {RadioButtonReceiver, RadioButtonFile, RadioButtonFiles}) {
        radio->setAccessibleName(radio->text());
        whatLayout->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
            if (!on)
                return;
            setMode(radio == RadioButtonReceiver ? Mode::SheetReceiver
                    : radio == RadioButtonFile   ? Mode::SheetFile
                                                 : Mode::FileFile);
        });
    }
    whatLayout->addStretch(1);

    auto* files = new QGridLayout;
    LabelFirstFile = named(new QLabel(QStringLiteral("Plik:"), this), "LabelFirstFile");
    EditFirstFile = named(new QLineEdit(this), "EditFirstFile");
    EditFirstFile->setAccessibleName(QStringLiteral("Plik"));
    ButtonBrowseFirst = button(this, "ButtonBrowseFirst", QStringLiteral("Wybierz…"));
    LabelSecondFile = named(new QLabel(QStringLiteral("Drugi plik:"), this), "LabelSecondFile");
    EditSecondFile = named(new QLineEdit(this), "EditSecondFile");
    EditSecondFile->setAccessibleName(QStringLiteral("Drugi plik"));
    ButtonBrowseSecond = button(this, "ButtonBrowseSecond", QStringLiteral("Wybierz…"));
    int row = 0;
    for (auto [label, edit, browse] : {std::tuple{LabelFirstFile, EditFirstFile, ButtonBrowseFirst},
                                       std::tuple{LabelSecondFile, EditSecondFile, ButtonBrowseSecond}}) {
        // The path is chosen with the file chooser; the edit shows it whole.
        edit->setReadOnly(true);
        label->setBuddy(browse);
        files->addWidget(label, row, 0);
        files->addWidget(edit, row, 1);
        files->addWidget(browse, row, 2);
        ++row;
    }
    files->setColumnStretch(1, 1);
    connect(ButtonBrowseFirst, &QPushButton::clicked, this, &TCompareForm::ButtonBrowseFirstClick);
    connect(ButtonBrowseSecond, &QPushButton::clicked, this, &TCompareForm::ButtonBrowseSecondClick);

    auto* readRow = m_readRow = new QHBoxLayout;
    ButtonReadReceiver = button(this, "ButtonReadReceiver", QStringLiteral("Odczytaj odbiornik"));
    Hints::set(ButtonReadReceiver,
               QStringLiteral("Odczytuje całą pamięć odbiornika do porównania; arkusz się nie zmienia"));
    ProgressRead = named(new QProgressBar(this), "ProgressRead");
    ProgressRead->setAccessibleName(QStringLiteral("Postęp odczytu"));
    ProgressRead->setRange(0, 100);
    ButtonCancelRead = button(this, "ButtonCancelRead", QStringLiteral("Przerwij odczyt"));
    // The button keeps its width; the progress takes the row while a read runs.
    ButtonReadReceiver->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    readRow->addWidget(ButtonReadReceiver);
    readRow->addWidget(ProgressRead, 1);
    readRow->addWidget(ButtonCancelRead);
    readRow->addStretch(1);
    connect(ButtonReadReceiver, &QPushButton::clicked, this, &TCompareForm::ButtonReadReceiverClick);
    connect(ButtonCancelRead, &QPushButton::clicked, this, &TCompareForm::ButtonCancelReadClick);

    LabelCounts = named(new QLabel(this), "LabelCounts");
    LabelCounts->setWordWrap(true);
    LabelCounts->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_model = new CompareModel(this);
    GridDifferences = named(new QTableView(this), "GridDifferences");
    GridDifferences->setAccessibleName(QStringLiteral("Różnice"));
    GridDifferences->setModel(m_model);
    GridDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDifferences->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridDifferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDifferences->setWordWrap(false);
    GridDifferences->verticalHeader()->hide();
    // One height for every row, from the font: thousands of rows open at once.
    GridDifferences->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridDifferences->verticalHeader()->setDefaultSectionSize(GridDifferences->fontMetrics().height() + 6);
    QHeaderView* header = GridDifferences->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // The position and field columns fit their longest texts in the language of the day.
    const QFontMetrics metrics = GridDifferences->fontMetrics();
    int positionWidth = metrics.horizontalAdvance(ComparisonTexts::positionHeader());
    int fieldWidth = metrics.horizontalAdvance(ComparisonTexts::fieldHeader());
    SheetComparison every;
    every.slots.append({SettingsSheet::RemoteCount - 1, 0xFFu});
    every.channels.append({SettingsSheet::ChannelCount - 1, 0xFu});
    every.security = 0xFu;
    every.identifier = true;
    for (const ComparisonRow& line : ComparisonRows(every)) {
        positionWidth = std::max(positionWidth, metrics.horizontalAdvance(ComparisonTexts::position(line)));
        fieldWidth = std::max(fieldWidth, metrics.horizontalAdvance(ComparisonTexts::field(line)));
    }
    header->resizeSection(CompareModel::PositionColumn, positionWidth + 24);
    header->resizeSection(CompareModel::FieldColumn, fieldWidth + 24);
    header->resizeSection(CompareModel::FirstColumn, metrics.horizontalAdvance(u'M') * 22);
    connect(GridDifferences->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCompareForm::updateControls);

    ButtonTakeReceiver = button(this, "ButtonTakeReceiver", QStringLiteral("Weź z odbiornika"));
    Hints::set(ButtonTakeReceiver,
               QStringLiteral("Wpisuje do arkusza piloty odbiornika z zaznaczonych pozycji; "
                              "odbiornik się nie zmienia"));
    ButtonCompare = button(this, "ButtonCompare", QStringLiteral("Porównaj ponownie"));
    ButtonClose = button(this, "ButtonClose", QStringLiteral("Zamknij"));
    connect(ButtonTakeReceiver, &QPushButton::clicked, this, &TCompareForm::ButtonTakeReceiverClick);
    connect(ButtonCompare, &QPushButton::clicked, this, &TCompareForm::refresh);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonTakeReceiver);
    buttons->addStretch(1);
    buttons->addWidget(ButtonCompare);
    buttons->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxWhat);
    layout->addLayout(files);
    layout->addLayout(readRow);
    layout->addWidget(LabelCounts);
    layout->addWidget(GridDifferences, 1);
    layout->addLayout(buttons);

    // What is compared changes under the window: it follows, once per burst of changes.
    const SheetDocument& document = m_parts.document;
    connect(&document, &SheetDocument::remotesChanged, this, &TCompareForm::scheduleRefresh);
    connect(&document, &SheetDocument::channelsChanged, this, &TCompareForm::scheduleRefresh);
    connect(&document, &SheetDocument::identifierChanged, this, &TCompareForm::scheduleRefresh);
    connect(&document, &SheetDocument::securityChanged, this, &TCompareForm::scheduleRefresh);
    ReceiverSession& session = m_parts.session;
    connect(&session, &ReceiverSession::stateChanged, this, &TCompareForm::onSessionChanged);
    connect(&session, &ReceiverSession::operationFinished, this, &TCompareForm::onSessionChanged);
    connect(&session, &ReceiverSession::remoteWritten, this, &TCompareForm::scheduleRefresh);
    connect(&session, &ReceiverSession::blockWritten, this, &TCompareForm::scheduleRefresh);
    // The end of a read is looked for on every change of the session and, so
    // that no order of its signals can hide it, a few times a second.
    m_readWatch = new QTimer(this);
    m_readWatch->setInterval(200);
    connect(m_readWatch, &QTimer::timeout, this, &TCompareForm::onSessionChanged);
    connect(&session, &ReceiverSession::progress, ProgressRead, [this](int percent) {
        if (m_reading)
            ProgressRead->setValue(percent);
    });

    // The differences and the counts are filled in each time the window shows.
    updateControls();
    setMinimumSize(minimumSizeHint());
    const int columns = header->sectionSize(0) + header->sectionSize(1) + 2 * header->sectionSize(2) + 40;
    resize(QSize(columns, 460).expandedTo(minimumSizeHint()).expandedTo(QSize(TitleBarWidth(this), 0)));
}

TCompareForm::~TCompareForm() = default;

void TCompareForm::setMode(Mode mode)
{
    m_mode = mode;
    QRadioButton* radio = mode == Mode::SheetReceiver ? RadioButtonReceiver
                          : mode == Mode::SheetFile   ? RadioButtonFile
                                                      : RadioButtonFiles;
    if (!radio->isChecked())
        radio->setChecked(true); // toggles back into setMode once
    refresh();
}

bool TCompareForm::readFile(const QString& path, std::shared_ptr<const SettingsSheet>& into)
{
    auto sheet = std::make_shared<SettingsSheet>();
    QelFileReader reader;
    if (!reader.read(path, *sheet)) {
        Dialogs::current().messageBox(this, reader.errorString(), programName(), Mb::Ok | Mb::IconError);
        return false;
    }
    into = std::move(sheet);
    return true;
}

bool TCompareForm::setFirstFile(const QString& path)
{
    if (!readFile(path, m_firstFile))
        return false;
    m_firstPath = path;
    EditFirstFile->setText(path);
    refresh();
    return true;
}

bool TCompareForm::setSecondFile(const QString& path)
{
    if (!readFile(path, m_secondFile))
        return false;
    m_secondPath = path;
    EditSecondFile->setText(path);
    refresh();
    return true;
}

QString TCompareForm::browse()
{
    FileDialogRequest request;
    request.title = ComparisonTexts::fileDialogTitle();
    request.filter = Texts::text(SettingsFilter);
    request.defaultExtension = QStringLiteral("qel");
    request.fileMustExist = true;
    const QString current = m_firstPath.isEmpty() ? m_parts.document.fileName() : m_firstPath;
    if (!current.isEmpty())
        request.initialFolder = QFileInfo(current).absolutePath();
    if (!Dialogs::current().openFile(this, request))
        return {};
    return request.fileName;
}

void TCompareForm::ButtonBrowseFirstClick()
{
    if (const QString path = browse(); !path.isEmpty())
        setFirstFile(path);
}

void TCompareForm::ButtonBrowseSecondClick()
{
    if (const QString path = browse(); !path.isEmpty())
        setSecondFile(path);
}

void TCompareForm::showMessage(const QString& text, const QString& firstName, const QString& secondName)
{
    m_model->clear(firstName, secondName);
    LabelCounts->setText(text);
    updateControls();
}

void TCompareForm::refresh()
{
    m_refreshPending = false;
    const SheetDocument& document = m_parts.document;
    const ReceiverSession& session = m_parts.session;
    const QString fileName = QFileInfo(m_firstPath).fileName();
    switch (m_mode) {
    case Mode::SheetReceiver:
        if (!session.knownImageValid()) {
            showMessage(session.isOpen() ? ComparisonTexts::receiverUnknown()
                                         : ComparisonTexts::notConnected(),
                        ComparisonTexts::sheetName(), ComparisonTexts::receiverName());
            return;
        }
        m_model->compare(ComparisonSide::fromSheet(document.sheet(), document.security()),
                         ComparisonSide::fromReceiver(session.knownImage()), ComparisonTexts::sheetName(),
                         ComparisonTexts::receiverName());
        break;
    case Mode::SheetFile:
        if (!m_firstFile) {
            showMessage(ComparisonTexts::chooseFile(), ComparisonTexts::sheetName());
            return;
        }
        m_model->compare(ComparisonSide::fromSheet(document.sheet(), document.security()),
                         ComparisonSide::fromFile(m_firstFile), ComparisonTexts::sheetName(), fileName);
        break;
    case Mode::FileFile: {
        if (!m_firstFile || !m_secondFile) {
            showMessage(ComparisonTexts::chooseFile());
            return;
        }
        QString secondName = QFileInfo(m_secondPath).fileName();
        // Two files of one name in two folders: the columns say which is which.
        const bool sameName = secondName == fileName;
        m_model->compare(ComparisonSide::fromFile(m_firstFile), ComparisonSide::fromFile(m_secondFile),
                         sameName ? m_firstPath : fileName, sameName ? m_secondPath : secondName);
        break;
    }
    }
    LabelCounts->setText(ComparisonTexts::counts(m_model->comparison()));
    updateControls();
}

void TCompareForm::scheduleRefresh()
{
    if (m_refreshPending || !isVisible())
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending)
            refresh();
    });
}

void TCompareForm::onSessionChanged()
{
    const ReceiverSession& session = m_parts.session;
    if (m_reading) {
        const ReceiverSession::State state = session.state();
        if (state == ReceiverSession::State::Ready && !session.transferRunning() && session.knownImageValid())
            endRead({});
        else if (state == ReceiverSession::State::Failed || state == ReceiverSession::State::Disconnected)
            endRead(ComparisonTexts::readFailed(session.errorString()));
    }
    updateControls();
    scheduleRefresh();
}

void TCompareForm::ButtonReadReceiverClick()
{
    ReceiverSession& session = m_parts.session;
    if (m_reading)
        return;
    if (!session.startReadAll()) {
        showMessage(ComparisonTexts::readFailed(session.errorString()));
        return;
    }
    m_reading = true;
    m_readWatch->start();
    ProgressRead->setValue(0);
    updateControls();
}

void TCompareForm::ButtonCancelReadClick()
{
    if (!m_reading)
        return;
    // Not reading any more before the session says it is ready again: a
    // stopped read is no read of the receiver.
    m_reading = false;
    m_readWatch->stop();
    m_parts.session.cancelOperation();
    endRead(ComparisonTexts::readCancelled());
}

void TCompareForm::endRead(const QString& message)
{
    m_reading = false;
    m_readWatch->stop();
    if (!message.isEmpty()) {
        showMessage(message);
        return;
    }
    const SheetDocument& document = m_parts.document;
    const bool agrees =
        SheetComparison::compare(ComparisonSide::fromSheet(document.sheet(), document.security()),
                                 ComparisonSide::fromReceiver(m_parts.session.knownImage()))
            .isEqual();
    refresh();
    Q_EMIT receiverReadAfresh(agrees);
}

void TCompareForm::ButtonTakeReceiverClick()
{
    const ReceiverSession& session = m_parts.session;
    if (m_mode != Mode::SheetReceiver || !session.knownImageValid() || session.transferRunning())
        return;
    std::set<int> slots;
    for (const QModelIndex& index : GridDifferences->selectionModel()->selectedRows())
        if (const int slot = m_model->slotOf(index.row()); slot >= 0)
            slots.insert(slot);
    // Taken from a copy: each edit makes the window compare again.
    const ReceiverImage known = session.knownImage();
    for (const int slot : slots)
        m_parts.edits.takeRemoteRead(slot, known.GetRemote(slot));
    refresh();
}

void TCompareForm::updateControls()
{
    const ReceiverSession& session = m_parts.session;
    const bool receiver = m_mode == Mode::SheetReceiver;
    const bool files = m_mode != Mode::SheetReceiver;
    for (QWidget* w : {static_cast<QWidget*>(LabelFirstFile), static_cast<QWidget*>(EditFirstFile),
                       static_cast<QWidget*>(ButtonBrowseFirst)})
        w->setVisible(files);
    for (QWidget* w : {static_cast<QWidget*>(LabelSecondFile), static_cast<QWidget*>(EditSecondFile),
                       static_cast<QWidget*>(ButtonBrowseSecond)})
        w->setVisible(m_mode == Mode::FileFile);
    ButtonReadReceiver->setVisible(receiver);
    ButtonReadReceiver->setEnabled(!m_reading && session.state() == ReceiverSession::State::Ready &&
                                   !session.transferRunning());
    ProgressRead->setVisible(receiver && m_reading);
    ButtonCancelRead->setVisible(receiver && m_reading);
    m_readRow->setStretch(m_readRow->count() - 1, receiver && m_reading ? 0 : 1);
    ButtonTakeReceiver->setVisible(receiver);
    bool slotSelected = false;
    if (receiver && session.knownImageValid() && !session.transferRunning())
        for (const QModelIndex& index : GridDifferences->selectionModel()->selectedRows())
            if (m_model->slotOf(index.row()) >= 0) {
                slotSelected = true;
                break;
            }
    ButtonTakeReceiver->setEnabled(slotSelected);
}

void TCompareForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        refresh();
}
