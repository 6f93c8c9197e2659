#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolButton;

// The program's manual in a window of its own: the Markdown the build lays
// beside the PDF, with its pictures, so help reads the same on every desktop,
// with or without a PDF viewer. Ctrl+F goes to the find field: typing finds
// the text from the current place on, Enter (F3) the next place, Shift+Enter
// (Shift+F3) the one before, going round the manual; case is ignored. A
// button hands the PDF to the desktop for printing or another viewer. The
// window does not block the main window.
class THelpForm : public QDialog
{
    Q_OBJECT

public:
    // Larger than any manual of ours by far; a bigger file is no manual.
    static constexpr qint64 MaxManualBytes = 4 * 1024 * 1024;

    explicit THelpForm(QWidget* parent = nullptr);

    // Shows the manual markdownPath (read again when it is another file than
    // the one shown), its PDF pdfPath behind the button; false, with the
    // reason in error and nothing shown, when the file cannot be read.
    bool showManual(const QString& markdownPath, const QString& pdfPath, QString* error = nullptr);
    bool loadManual(const QString& markdownPath, QString* error);
    const QString& manualPath() const { return m_markdownPath; }

    // The focus in the find field, its text selected.
    void openFind();
    // The next (previous) place of the find field's text; false when the
    // manual holds it nowhere.
    bool findNext();
    bool findPrevious();
    bool noMatch() const { return m_noMatch; }

    void ButtonOpenPdfClick();

    QTextBrowser* BrowserManual = nullptr;
    QLabel* LabelFind = nullptr;
    QLineEdit* EditFind = nullptr;
    QToolButton* ButtonFindPrevious = nullptr;
    QToolButton* ButtonFindNext = nullptr;
    QLabel* LabelFindNoMatch = nullptr;
    QPushButton* ButtonOpenPdf = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // From the current place (or the start of the current find, while
    // typing) in the direction asked, going round once.
    bool find(bool backward, bool fromMatchStart);
    void showNoMatch(bool noMatch);
    // Screenshots wider than the text are shown at its width.
    void fitPictures();
    void styleBlocks();
    void openLink(const QUrl& url);

    QString m_markdownPath;
    QString m_pdfPath;
    bool m_noMatch = false;
};
