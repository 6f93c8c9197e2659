/*
 * Runs the modal windows with Qt widgets and carries the user's choice back to the caller. A file
 * chooser is set up from the request, executed, and read back only once accepted. Message boxes
 * take a longer path: the form prepares itself and then calls exec on the current Dialogs, so with
 * this class current it returns here to be placed and shown. Around each modal run a stack object
 * lowers the on-top windows and raises them again when the call ends.
 */
#include "gui/dialogs/WidgetDialogs.h"

#include "gui/dialogs/MessageForm.h"
#include "gui/widgets/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QWindow>

namespace {

// While one of our modal windows is open, our windows that stay on top of
// everything (the floating remote) stay below it; they are back on top after.
class OnTopWindowsLowered
{
public:
    explicit OnTopWindowsLowered(const QWidget* modal)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            // Dialogs are passed over, so an open message form keeps its on-top flag when another
            // modal window opens.
            if (w == modal || !w->isVisible() || qobject_cast<QDialog*>(w) || type == Qt::Popup ||
                type == Qt::ToolTip || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                continue;
            setOnTop(w, false);
            // With nested modal windows, the inner instance finds these windows already without
            // the flag and does not list them, so only the outer one raises them again.
            m_lowered.append(w);
        }
    }
    ~OnTopWindowsLowered()
    {
        // A listed window may be destroyed while the modal loop runs; its QPointer is then null.
        for (const QPointer<QWidget>& w : m_lowered)
            if (w)
                setOnTop(w, true);
    }
    OnTopWindowsLowered(const OnTopWindowsLowered&) = delete;
    OnTopWindowsLowered& operator=(const OnTopWindowsLowered&) = delete;

private:
    // Told to the window system in place: QWidget::setWindowFlags would hide
    // the window and show it again as if it were opened anew.
    static void setOnTop(QWidget* w, bool on)
    {
        Qt::WindowFlags flags = w->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, on);
        // This changes only the widget's record, which the constructor tests; the native window,
        // if there is one yet, is told separately.
        w->overrideWindowFlags(flags);
        if (QWindow* handle = w->windowHandle())
            handle->setFlag(Qt::WindowStaysOnTopHint, on);
    }

    QList<QPointer<QWidget>> m_lowered;
};

// Over the middle of the window it belongs to, while that window shows.
void centreOnParent(QDialog* dialog)
{
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    // The size it will show at: its layout's minimum counts before the first showing.
    dialog->ensurePolished();
    if (QLayout* layout = dialog->layout())
        layout->activate();
    const QRect frame = dialog->frameGeometry();
    // move() places the frame's top-left corner, so half the frame is subtracted: owner centre
    // (500, 400) and a 201 x 101 frame give (400, 350).
    dialog->move(owner->frameGeometry().center() - (frame.center() - frame.topLeft()));
}

// Wholly on the screen, also over a window near its edge.
void placeDialog(QDialog* dialog)
{
    centreOnParent(dialog);
    ScreenFit::fit(dialog);
}

} // namespace

int WidgetDialogs::messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags)
{
    TMessageForm form(parent);
    return form.ShowMessageBox(text, caption, flags);
}

bool WidgetDialogs::openFile(QWidget* parent, FileDialogRequest& request)
{
    return runFileDialog(parent, request, false);
}

bool WidgetDialogs::saveFile(QWidget* parent, FileDialogRequest& request)
{
    return runFileDialog(parent, request, true);
}

bool WidgetDialogs::chooseFont(QWidget* parent, QFont& font)
{
    // getFont creates its dialog itself, so there is no window to exclude here.
    OnTopWindowsLowered lowered(nullptr);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok)
        font = chosen;
    return ok;
}

int WidgetDialogs::exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    placeDialog(dialog);
    OnTopWindowsLowered lowered(dialog);
    return dialog->exec();
}

bool WidgetDialogs::print(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    OnTopWindowsLowered lowered(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

QString WidgetDialogs::qtNameFilter(const FileDialogRequest::Type& type)
{
    // Qt reads the patterns from the last parentheses; Windows keeps them
    // apart, and on other systems "*.*" would miss names without a dot.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString label = type.label;
    // Only the last group goes: "Old (v1) (*.a)" keeps "Old (v1)".
    label.remove(trailingPatterns);
    QStringList patterns;
    for (const QString& pattern : type.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    // Both arguments are filled in one pass, so a "%2" inside a label stays as it is. "Text
    // (*.txt)" with "*.txt; *.log" becomes "Text (*.txt *.log)".
    return QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
}

void WidgetDialogs::configure(QFileDialog& dialog, const FileDialogRequest& request, bool save)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);

    QStringList filters;
    for (const FileDialogRequest::Type& type : request.types())
        filters.append(qtNameFilter(type));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // An index outside the list falls back to the first type.
    const int index =
        (request.filterIndex >= 1 && request.filterIndex <= filters.size()) ? request.filterIndex : 1;
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.at(index - 1));

    const QFileInfo proposed(request.fileName);
    // An absolute proposed path decides the folder itself, and initialFolder is then ignored.
    if (!request.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        if (!request.initialFolder.isEmpty())
            dialog.setDirectory(request.initialFolder);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
    }

    dialog.setDefaultSuffix(request.defaultExtension);
    QFileDialog* target = &dialog;
    // The request is captured by copy, so the handler does not depend on the caller's object. A
    // filter not found gives 0, otherwise the 1-based type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [target, request](const QString& filter) {
                         const int picked = int(target->nameFilters().indexOf(filter)) + 1;
                         target->setDefaultSuffix(request.extensionForFilter(picked));
                     });
}

void WidgetDialogs::readChoice(const QFileDialog& dialog, FileDialogRequest& request)
{
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        request.fileName = files.first();
    // Two types with the same filter text both read back as the earlier one.
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        request.filterIndex = int(index) + 1;
}

bool WidgetDialogs::runFileDialog(QWidget* parent, FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent);
    configure(dialog, request, save);
    OnTopWindowsLowered lowered(&dialog);
    // Leaving before readChoice keeps a cancelled request unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    readChoice(dialog, request);
    return true;
}
