/*
 * Shows a sheet as a paged report in a dialog, with a preview, printing and PDF export.
 * BuildReport prepares the content from the document and makes a renderer from it, at each showing
 * and again after each accepted print dialog. The preview and the printer are drawn through that
 * renderer, while the PDF is written straight from the content. Two printers start with the same
 * page layout: one only backs the preview, the other carries the choices of the print dialog.
 */
#include "gui/report/TRaportForm.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/language/Texts.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/report/ReportIcons.h"
#include "gui/widgets/Hints.h"
#include "gui/widgets/ProgramName.h"
#include "paint/ReportPdf.h"
#include "paint/ReportRenderer.h"

namespace {

QToolButton* button(QToolBar* bar, const char* name, const QIcon& icon, const QString& hint)
{
    auto* b = Hints::named<QToolButton>(bar, name);
    b->setIcon(icon);
    Hints::set(b, hint);
    b->setAccessibleName(Hints::shortPart(hint)); // it shows only a picture
    b->setAutoRaise(true);
    // The 20 x 20 icon set on the tool bar leaves 7 pixels each way for the button's frame.
    b->setFixedSize(27, 27);
    bar->addWidget(b);
    return b;
}

// The document's name beside its settings file, or a plain one.
QString proposedPdfName(const QString& sheetFile)
{
    if (sheetFile.isEmpty())
        return Texts::text(522);
    const QFileInfo info(sheetFile);
    // Only the last suffix is replaced: "plan.v2.txt" gives "plan.v2.pdf" in the same directory.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

// The content prepared here has a null date and is replaced at the first showing. No renderer is
// made yet, so the preview has nothing to draw until FormShow has run.
TRaportForm::TRaportForm(const SheetDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_document(document),
      m_content(ReportContent::prepare(ReportLayout::sheetReport(), document.sheet(), QDateTime()))
{
    setObjectName(QStringLiteral("RaportForm"));
    setWindowTitle(QStringLiteral("Raport"));
    setMinimumWidth(450);

    ToolBar1 = Hints::named<QToolBar>(this, "ToolBar1");
    ToolBar1->setIconSize(QSize(20, 20));
    ToolButtonPrint =
        button(ToolBar1, "ToolButtonPrint", ReportIcons::print(), QStringLiteral("Drukuj raport"));
    ToolButtonPdf =
        button(ToolBar1, "ToolButtonPdf", ReportIcons::pdf(), QStringLiteral("Zapisz raport jako PDF"));
    ToolButtonExit =
        button(ToolBar1, "ToolButtonExit", ReportIcons::exit(), QStringLiteral("Zamknij raport"));
    ToolBar1->addSeparator();
    ToolButtonPrior =
        button(ToolBar1, "ToolButtonPrior", ReportIcons::prior(), QStringLiteral("Poprzednia strona"));
    ToolButtonNext =
        button(ToolBar1, "ToolButtonNext", ReportIcons::next(), QStringLiteral("Następna strona"));

    m_previewPrinter.setPageLayout(ReportRenderer::pageLayout());
    m_printPrinter.setPageLayout(ReportRenderer::pageLayout());
    m_printPrinter.setDocName(ReportLayout::reportName());
    frxPreview = new QPrintPreviewWidget(&m_previewPrinter, this);
    frxPreview->setObjectName(QStringLiteral("frxPreview"));
    frxPreview->setAccessibleName(QStringLiteral("Podgląd raportu"));
    frxPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    frxPreview->setZoomMode(QPrintPreviewWidget::FitToWidth);

    StatusBar = Hints::named<QStatusBar>(this, "StatusBar");
    StatusBar->setSizeGripEnabled(true);
    StatusText = Hints::named<QLabel>(StatusBar, "StatusText");
    StatusText->setTextFormat(Qt::PlainText);
    // Room for the longest page text it will show.
    StatusText->setMinimumWidth(StatusText->fontMetrics().horizontalAdvance(Texts::format(421, 9999, 9999)));
    StatusBar->addWidget(StatusText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(frxPreview, 1);
    layout->addWidget(StatusBar);
    // A page's width to read it by, within the screen it opens on.
    QSize start(720, 820);
    // The parent's screen counts when there is one. With 1366 x 728 available, nine tenths are
    // 1229 x 655, so the window starts at 720 x 655.
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        start = start.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // Applied last, so the minimum size wins even over the screen's limit.
    resize(start.expandedTo(minimumSizeHint()));

    connect(ToolButtonPrint, &QToolButton::clicked, this, &TRaportForm::ToolButtonPrintClick);
    connect(ToolButtonPdf, &QToolButton::clicked, this, &TRaportForm::ToolButtonPdfClick);
    connect(ToolButtonExit, &QToolButton::clicked, this, &TRaportForm::ToolButtonExitClick);
    connect(ToolButtonPrior, &QToolButton::clicked, this, &TRaportForm::ToolButtonPriorClick);
    connect(ToolButtonNext, &QToolButton::clicked, this, &TRaportForm::ToolButtonNextClick);
    connect(frxPreview, &QPrintPreviewWidget::paintRequested, this, &TRaportForm::frxPreviewPaintRequested);
}

// Defined here, where ReportRenderer is a complete type, as deleting the one m_renderer owns
// requires.
TRaportForm::~TRaportForm() = default;

// Only the change from hidden to visible prepares the report; showing a window already visible
// keeps its content and page.
void TRaportForm::setVisible(bool visible)
{
    // Prepared before the preview shows, so that it shows this sheet at once.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TRaportForm::BuildReport()
{
    // The printer the window prints to: the system's default until the user
    // picks another in the print dialog.
    m_reportPrinter = m_printPrinter.printerName();
    m_content =
        ReportContent::prepare(ReportLayout::sheetReport(), m_document.sheet(), QDateTime::currentDateTime());
    // Made after the content is assigned, since it is built from it; the earlier renderer is
    // destroyed here.
    m_renderer = std::make_unique<ReportRenderer>(m_content);
}

void TRaportForm::FormShow()
{
    // Must come before updatePreview, which asks for the pages at once through paintRequested and
    // so needs the new renderer.
    BuildReport();
    // Stays empty until a page button is clicked.
    StatusText->clear();
    frxPreview->updatePreview();
    frxPreview->setCurrentPage(1);
}

// Draws the whole report, without page ranges, onto the preview's printer each time the preview is
// regenerated.
void TRaportForm::frxPreviewPaintRequested(QPrinter* printer)
{
    if (m_renderer)
        m_renderer->render(*printer);
}

void TRaportForm::ToolButtonPrintClick()
{
    // Cancelling leaves the content, the renderer and the preview as they were.
    if (!Dialogs::current().print(m_printPrinter, this))
        return;
    // Prepared again, from the sheet's first remote; the preview follows a
    // printer other than the one it was made for.
    const bool printerChanged = m_printPrinter.printerName() != m_reportPrinter;
    // Overwrites m_reportPrinter with the current printer's name, so the comparison has to be made
    // before it.
    BuildReport();
    if (printerChanged)
        frxPreview->updatePreview();
    m_printPrinter.setDocName(ReportLayout::reportName());
    if (!m_renderer->render(m_printPrinter, chosenPages()))
        showError(Texts::text(418), Mb::Ok | Mb::IconWarning);
}

// Turns the print dialog's choice into page ranges; an empty result sets no limit, as for
// AllPages.
QPageRanges TRaportForm::chosenPages() const
{
    QPageRanges pages;
    switch (m_printPrinter.printRange()) {
    case QPrinter::PageRange:
        pages = m_printPrinter.pageRanges();
        // Falls back on the from and to pages when no ranges are given. From 2 to 5 gives pages 2
        // to 5; from 3 with to left at 0 gives page 3 alone, since the larger of the two ends the
        // range.
        if (pages.isEmpty() && m_printPrinter.fromPage() > 0)
            pages.addRange(m_printPrinter.fromPage(),
                           std::max(m_printPrinter.fromPage(), m_printPrinter.toPage()));
        break;
    case QPrinter::CurrentPage:
        // The page meant is the one the preview stands on.
        pages.addPage(frxPreview->currentPage());
        break;
    case QPrinter::AllPages:
    // The preview offers no selection, so this choice adds no range either.
    case QPrinter::Selection:
        break;
    }
    return pages;
}

// Exports the content of the last BuildReport without preparing it again, so the PDF carries that
// build's date and time.
void TRaportForm::ToolButtonPdfClick()
{
    FileDialogRequest request;
    request.title = Texts::text(520);
    request.filter = Texts::text(502);
    request.defaultExtension = QStringLiteral("pdf");
    request.fileName = proposedPdfName(m_document.fileName());
    request.confirmOverwrite = true;
    if (!Dialogs::current().saveFile(this, request))
        return;
    // The request carries the proposed name in and the chosen path out.
    QString path = request.fileName;
    // "raport.PDF" is kept as it is, while "raport.txt" becomes "raport.txt.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    QString error;
    if (!ReportPdf::write(m_content, path, &error))
        showError(Texts::format(521, qUtf8Printable(error), qUtf8Printable(path)), Mb::Ok | Mb::IconError);
}

void TRaportForm::ToolButtonPriorClick()
{
    if (frxPreview->currentPage() > 1)
        frxPreview->setCurrentPage(frxPreview->currentPage() - 1);
    // Runs even on page 1, where the page does not change, so a click still shows the page number.
    showPageNumber();
}

void TRaportForm::ToolButtonNextClick()
{
    // The last page is the limit: on page 5 of 5 only the status text is set.
    if (frxPreview->currentPage() < frxPreview->pageCount())
        frxPreview->setCurrentPage(frxPreview->currentPage() + 1);
    showPageNumber();
}

void TRaportForm::showPageNumber()
{
    // The current page goes before the page count; the label's minimum width was measured with
    // this same text.
    StatusText->setText(Texts::format(421, frxPreview->currentPage(), frxPreview->pageCount()));
}

void TRaportForm::showError(const QString& text, unsigned flags)
{
    Dialogs::current().messageBox(this, text, programName(), flags);
}
