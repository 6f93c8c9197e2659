// The report window: opened from the main menu on the sheet as it is, paged
// with its tool bar, printed through the print dialog and saved as a PDF.
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/sheet/SheetDocument.h"
#include "gui/report/TRaportForm.h"
#include "test_main_form_harness.h"

namespace {

// Fills slots 0 to remotes - 1, giving each its own serial and description: with 60 remotes the
// serials run from 7000 to 7059 and the descriptions from "Pilot 1" to "Pilot 60".
void fillSheet(SheetDocument& document, int remotes)
{
    for (int slot = 0; slot < remotes; ++slot) {
        RemoteRecord r;
        r.SerialWord = std::uint32_t(7000 + slot);
        r.ButtonChannels = {1, 2, 4, 8};
        r.Description.assign(QStringLiteral("Pilot %1").arg(slot + 1));
        document.setRemote(slot, r);
    }
}

// pdfinfo's page count of a PDF file; -1 without poppler-utils or a readable file.
int pdfPages(const QString& path, QString* title = nullptr)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The -1 lets callers skip the page comparison on a machine without the tool instead of
    // failing there. title is left untouched on this path.
    if (pdfinfo.isEmpty())
        return -1;
    QProcess p;
    p.start(pdfinfo, {path});
    // waitForFinished() also returns false when the program could not be started, so that case
    // ends here too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (title)
        *title = QRegularExpression(QStringLiteral("Title:\\s+([^\\n]*)")).match(out).captured(1);
    // Without a "Pages:" line the capture is empty and toInt() gives 0, not -1, so a caller still
    // compares it and fails.
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out).captured(1).toInt();
}

bool isPdf(const QString& path)
{
    QFile f(path);
    // A missing file fails at open(), and one shorter than five bytes reads as less than the
    // signature, so both give false.
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMenuOpensTheSheetsReportAndItsButtonsPageThroughIt();
    void printingGoesThroughThePrintDialog();
    void thePrintDialogsPageRangeIsPrinted();
    void thePdfButtonSavesTheSamePages();
};

void TestReportWindow::theMenuOpensTheSheetsReportAndItsButtonsPageThroughIt()
{
    MainFormHarness h;
    h.start();
    fillSheet(h.document(), SettingsSheet::RemoteCount);
    QAction* menu = h.find<QAction>("MainMenuPrintArkuszQEL");
    QVERIFY(menu->isEnabled());

    QString statusAtOpen = QStringLiteral("unset");
    QStringList statuses;
    int pages = 0;
    h.dialogs.answerExec([&](QDialog* dialog) {
        auto* report = qobject_cast<TRaportForm*>(dialog);
        QVERIFY(report);
        pages = report->preview()->pageCount();
        statusAtOpen = report->StatusText->text();
        report->ToolButtonPrior->click(); // already on the first page
        statuses << report->StatusText->text();
        report->ToolButtonNext->click();
        statuses << report->StatusText->text();
        for (int i = 0; i < pages; ++i)
            report->ToolButtonNext->click(); // past the last page, it stays there
        statuses << report->StatusText->text();
        report->ToolButtonPrior->click();
        statuses << report->StatusText->text();
        report->ToolButtonExit->click();
    });
    menu->trigger();
    QCOMPARE(h.dialogs.executed(), QStringList{QStringLiteral("RaportForm")});
    QVERIFY2(pages >= 10, qPrintable(QString::number(pages)));
    QCOMPARE(statusAtOpen, QString());
    const QString of = QStringLiteral(" z %1").arg(pages);
    QCOMPARE(statuses, (QStringList{QStringLiteral("Strona 1") + of, QStringLiteral("Strona 2") + of,
                                    QStringLiteral("Strona %1").arg(pages) + of,
                                    QStringLiteral("Strona %1").arg(pages - 1) + of}));

    // Opened again, it shows the sheet as it is now, from the first page and
    // with an empty status bar.
    h.document().clear(true, false);
    h.dialogs.answerExec([&](QDialog* dialog) {
        auto* report = qobject_cast<TRaportForm*>(dialog);
        pages = report->preview()->pageCount();
        statusAtOpen = report->StatusText->text();
        dialog->reject();
    });
    menu->trigger();
    QCOMPARE(pages, 1);
    QCOMPARE(statusAtOpen, QString());
}

void TestReportWindow::printingGoesThroughThePrintDialog()
{
    MainFormHarness h;
    h.create();
    fillSheet(h.document(), 60);
    auto* report = h.forms->form<TRaportForm>();
    QVERIFY(report);
    report->show();
    const int pages = report->preview()->pageCount();
    QVERIFY(pages >= 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    auto toFile = [](const QString& path) {
        return [path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        };
    };

    // Cancelled: nothing is printed and nothing is said.
    h.dialogs.cancelPrint();
    report->ToolButtonPrint->click();
    QCOMPARE(h.dialogs.printRequests(), 1);
    QVERIFY(h.dialogs.messages().isEmpty());

    // Confirmed, to a PDF printer: the preview's pages.
    h.dialogs.answerPrint(toFile(pdf));
    report->ToolButtonPrint->click();
    QVERIFY(isPdf(pdf));
    const int printed = pdfPages(pdf);
    if (printed >= 0)
        QCOMPARE(printed, pages);
    QVERIFY(h.dialogs.messages().isEmpty());

    // A printer that cannot print: the user is told.
    h.dialogs.answerPrint(toFile(dir.filePath(QStringLiteral("no-such-folder/printed.pdf"))))
        .answerMessage(MbResult::Ok, QStringLiteral("Drukowanie zostało anulowane."));
    report->ToolButtonPrint->click();
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(h.dialogs.messages().first().caption, QStringLiteral("Corvald USB"));
    QCOMPARE(h.dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconWarning));
    report->hide();
}

void TestReportWindow::thePrintDialogsPageRangeIsPrinted()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("poppler-utils (scripts/setup installs them) are missing");
    MainFormHarness h;
    h.create();
    fillSheet(h.document(), 120);
    auto* report = h.forms->form<TRaportForm>();
    report->show();
    const int pages = report->preview()->pageCount();
    QCOMPARE(pages, 3);
    QTemporaryDir dir;
    // The footers of the pages printed, as the PDF holds them; a range
    // that prints nothing is told with the printing's one warning.
    auto printed = [&](int from, int to, bool warned = false) {
        const QString pdf = dir.filePath(QStringLiteral("range-%1-%2.pdf").arg(from).arg(to));
        h.dialogs.answerPrint([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        });
        if (warned)
            h.dialogs.answerMessage(MbResult::Ok, QStringLiteral("Drukowanie zostało anulowane."));
        report->ToolButtonPrint->click();
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        QStringList footers;
        static const QRegularExpression footer(QStringLiteral("Strona: (\\d+)"));
        for (auto it = footer.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();)
            footers << it.next().captured(1);
        return footers;
    };
    QCOMPARE(printed(2, 2), QStringList{QStringLiteral("2")});
    QCOMPARE(printed(2, 3), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    QVERIFY(h.dialogs.messages().isEmpty());

    // A range past the report's end prints nothing, and says so.
    QCOMPARE(printed(4, 5, true), QStringList());
    QCOMPARE(h.dialogs.messages().size(), 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("range-4-5.pdf"))));

    // Every page again once the dialog asks for all of them.
    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    h.dialogs.answerPrint([&](QPrinter& printer) {
        printer.setOutputFileName(all);
        printer.setPrintRange(QPrinter::AllPages);
    });
    report->ToolButtonPrint->click();
    QCOMPARE(pdfPages(all), pages);
    report->hide();
}

void TestReportWindow::thePdfButtonSavesTheSamePages()
{
    MainFormHarness h;
    h.create();
    fillSheet(h.document(), 60);
    QTemporaryDir dir;
    h.document().setFileName(dir.filePath(QStringLiteral("osiedle.qel")));
    auto* report = h.forms->form<TRaportForm>();
    report->show();

    // Cancelled: no file.
    h.dialogs.cancelSaveFile();
    report->ToolButtonPdf->click();
    QCOMPARE(h.dialogs.fileRequests().size(), 1);
    QCOMPARE(h.dialogs.fileRequests().first().fileName, dir.filePath(QStringLiteral("osiedle.pdf")));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Saved, the extension added: the preview's pages, under the report's name.
    h.dialogs.answerSaveFile(dir.filePath(QStringLiteral("raport")));
    report->ToolButtonPdf->click();
    const QString saved = dir.filePath(QStringLiteral("raport.pdf"));
    QVERIFY(isPdf(saved));
    QString title;
    const int pages = pdfPages(saved, &title);
    if (pages >= 0) {
        QCOMPARE(pages, report->preview()->pageCount());
        QCOMPARE(title, QStringLiteral("Wydruk arkusza nastaw ORV"));
    }

    // A file that cannot be written: the message names it and nothing is left.
    const QString bad = dir.filePath(QStringLiteral("no-such-folder/raport.pdf"));
    h.dialogs.answerSaveFile(bad).answerMessage(MbResult::Ok, bad);
    report->ToolButtonPdf->click();
    QCOMPARE(h.dialogs.messages().size(), 1);
    QCOMPARE(h.dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconError));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("raport.pdf")});
    report->hide();
}

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportWindow)
#include "test_report_window.moc"
