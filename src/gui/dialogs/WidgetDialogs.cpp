#include "gui/dialogs/WidgetDialogs.h"

#include "gui/dialogs/MessageForm.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QRegularExpression>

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
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok)
        font = chosen;
    return ok;
}

int WidgetDialogs::exec(QDialog* dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

QString WidgetDialogs::qtNameFilter(const FileDialogRequest::Type& type)
{
    // Qt reads the patterns from the last parentheses; Windows keeps them
    // apart, and on other systems "*.*" would miss names without a dot.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString label = type.label;
    label.remove(trailingPatterns);
    QStringList patterns;
    for (const QString& pattern : type.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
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
    const int index =
        (request.filterIndex >= 1 && request.filterIndex <= filters.size()) ? request.filterIndex : 1;
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.at(index - 1));

    const QFileInfo proposed(request.fileName);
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
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        request.filterIndex = int(index) + 1;
}

bool WidgetDialogs::runFileDialog(QWidget* parent, FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent);
    configure(dialog, request, save);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    readChoice(dialog, request);
    return true;
}
