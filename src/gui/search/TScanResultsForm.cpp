/*
 * Lists the scored files in a table for the user to take one, with the unreadable files in a box
 * below. The constructor builds everything empty; setResults() fills the table and widens the
 * window to suit the paths, and setErrors() fills the lower box and shows or hides it. Results
 * have to be set before the window is shown, because showEvent() selects the first row only if
 * there is one. selectedResult() then gives the choice back as a row number.
 */
#include "gui/search/TScanResultsForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/language/Texts.h"
#include "core/search/ScoreText.h"
#include "gui/search/ScanResultsModel.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/GridColumns.h"

TScanResultsForm::TScanResultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanResultsForm"));
    setWindowTitle(QStringLiteral("Wyniki skanowania..."));
    setSizeGripEnabled(true);

    const QString title = QStringLiteral("Lista plików");
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("GroupBox"));

    m_model = new ScanResultsModel(this);
    StringGridScans = new QTableView(group);
    StringGridScans->setObjectName(QStringLiteral("StringGridScans"));
    StringGridScans->setAccessibleName(title);
    StringGridScans->setModel(m_model);
    StringGridScans->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridScans->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridScans->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridScans->setWordWrap(false);
    StringGridScans->setTextElideMode(Qt::ElideMiddle);
    StringGridScans->verticalHeader()->hide();
    // One height for every row, from the font: a long list opens at once.
    StringGridScans->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridScans->verticalHeader()->setDefaultSectionSize(StringGridScans->fontMetrics().height() + 4);
    StringGridScans->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridScans->horizontalHeader()->setHighlightSections(false);
    m_columns =
        new GridColumns(StringGridScans, ScanResultsModel::defaultWidths(), ScanResultsModel::PathColumn);
    // The score column is sized once, for the text of a score of 100; unlike the number column it
    // is not fitted again when results arrive.
    m_columns->fitText(ScanResultsModel::ScoreColumn, ScoreText(100.0));
    connect(StringGridScans, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 4, 6, 6);
    groupLayout->addWidget(StringGridScans);

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    // "&Anuluj" at the bottom left, "&OK" at the bottom right.
    buttons.row->removeWidget(ButtonCancel);
    buttons.row->insertWidget(0, ButtonCancel);

    // The files the search could not read, all in one place with the
    // reader's reason; hidden when every file was read.
    GroupBoxErrors = new QGroupBox(this);
    GroupBoxErrors->setObjectName(QStringLiteral("GroupBoxErrors"));
    MemoErrors = new QPlainTextEdit(GroupBoxErrors);
    MemoErrors->setObjectName(QStringLiteral("MemoErrors"));
    MemoErrors->setReadOnly(true);
    MemoErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoErrors->setAccessibleName(QStringLiteral("Pliki, których nie udało się odczytać"));
    // Five lines of text plus 12 pixels: with a line spacing of 16 that is 92 pixels. A longer
    // list scrolls, so it cannot squeeze the results above.
    MemoErrors->setFixedHeight(MemoErrors->fontMetrics().lineSpacing() * 5 + 12);
    auto* errorsLayout = new QVBoxLayout(GroupBoxErrors);
    errorsLayout->setContentsMargins(6, 4, 6, 6);
    errorsLayout->addWidget(MemoErrors);
    GroupBoxErrors->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives the table the extra height when the window grows.
    layout->addWidget(group, 1);
    layout->addWidget(GroupBoxErrors);
    layout->addLayout(buttons.row);

    setMinimumSize(QSize(350, 200).expandedTo(minimumSizeHint()));
    resize(QSize(m_columns->fullWidth() + 40, 320).expandedTo(QSize(TitleBarWidth(this), 0)));
}

// Replaces the listed files, then fits the number column and the window's width to them. The
// window is only ever widened, so a width the user has chosen is not reduced.
void TScanResultsForm::setResults(const QList<ScanResult>& results)
{
    m_model->setResults(results);
    // The row number's column fits the longest number.
    m_columns->fitText(ScanResultsModel::NumberColumn, QString::number(results.size()));
    // Wide enough for the longest path, as far as the screen allows: the
    // paths are what the user tells the files apart by.
    const QFontMetrics metrics = StringGridScans->fontMetrics();
    int widest = 0;
    for (const ScanResult& result : results)
        widest = std::max(widest, metrics.horizontalAdvance(result.path));
    // Read after fitText() above, which may have changed the number column's width.
    const int fixed = StringGridScans->columnWidth(ScanResultsModel::NumberColumn) +
                      StringGridScans->columnWidth(ScanResultsModel::ScoreColumn);
    // The window's width less the viewport's is what surrounds the cells: frames, margins and a
    // scroll bar. With fixed columns of 90, a widest path of 700, a window of 400 and a viewport
    // of 360, the sum is 90 + 700 + 16 + 40 = 846.
    const int wanted = fixed + widest + 16 + width() - StringGridScans->viewport()->width();
    // The parent's screen is preferred, since this window may not have been shown anywhere yet.
    const QScreen* where = parentWidget() ? parentWidget()->screen() : screen();
    // Four fifths of the usable screen width: on a screen 1000 wide the 846 above is cut to 800.
    // Without a screen there is no cap.
    const int cap = where ? where->availableGeometry().width() * 8 / 10 : wanted;
    if (width() < std::min(wanted, cap))
        resize(std::min(wanted, cap), height());
}

void TScanResultsForm::setErrors(const QList<ScanError>& errors)
{
    QStringList lines;
    // simplified() turns line breaks inside a reason into single spaces, so each file takes
    // exactly one line.
    for (const ScanError& error : errors)
        lines << error.path + QStringLiteral(": ") + error.reason.simplified();
    GroupBoxErrors->setTitle(Texts::format(519, int(errors.size())));
    MemoErrors->setPlainText(lines.join(u'\n'));
    GroupBoxErrors->setVisible(!errors.isEmpty());
}

int TScanResultsForm::selectedResult() const
{
    // Selection is by whole rows and single, so the list holds one index at most.
    const QModelIndexList rows = StringGridScans->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TScanResultsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; the user's selection must survive that.
    if (event->spontaneous())
        return;
    if (m_model->rowCount() > 0) {
        StringGridScans->selectRow(0);
        StringGridScans->scrollToTop();
    }
    // With the focus in the table the arrow keys move the selection at once.
    StringGridScans->setFocus();
}
