#pragma once

#include <QDialog>
#include <QPageRanges>
#include <QPrinter>

#include <memory>

#include "core/report/ReportContent.h"

class QLabel;
class QPrintPreviewWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class ReportRenderer;
class SheetDocument;

// The report window: the sheet's report in a preview, paged with the tool
// bar, printed through the system's print dialog or saved as a PDF. The
// report is prepared from the sheet each time the window is shown, so it
// always shows the sheet as it is then.
class TRaportForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRaportForm(const SheetDocument& document, QWidget* parent = nullptr);
    ~TRaportForm() override;

    // Prepares the report from the sheet and shows it in the preview,
    // keeping no earlier pages; the status bar starts empty.
    void FormShow();
    void BuildReport();

    void ToolButtonPrintClick();
    void ToolButtonPdfClick();
    void ToolButtonExitClick() { close(); }
    void ToolButtonPriorClick();
    void ToolButtonNextClick();

    // The printer the report was last built for ("" = none in the system).
    const QString& reportPrinter() const { return m_reportPrinter; }
    QPrintPreviewWidget* preview() const { return frxPreview; }

    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButtonPrint = nullptr;
    QToolButton* ToolButtonPdf = nullptr;
    QToolButton* ToolButtonExit = nullptr;
    QToolButton* ToolButtonPrior = nullptr;
    QToolButton* ToolButtonNext = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusText = nullptr; // the status bar's one simple panel

public Q_SLOTS:
    void setVisible(bool visible) override;

private:
    void frxPreviewPaintRequested(QPrinter* printer);
    // The pages the print dialog asked for; none for every page.
    QPageRanges chosenPages() const;
    void showPageNumber();
    void showError(const QString& text, unsigned flags);

    const SheetDocument& m_document;
    QPrintPreviewWidget* frxPreview = nullptr;
    // The preview's pages; the print dialog's choices are kept for the next print.
    QPrinter m_previewPrinter{QPrinter::HighResolution};
    QPrinter m_printPrinter{QPrinter::HighResolution};
    ReportContent m_content;
    std::unique_ptr<ReportRenderer> m_renderer;
    QString m_reportPrinter;
};
