/*
 * Runs the settings-file search from its first question to the merge. The command first asks
 * whether to go on, while the search after a load skips that; both then pass through the same
 * chain of modal windows: criteria, folders, walk, results. Each step can end the chain, and the
 * found file is merged into the sheet only in the last one, after it has been read whole. setForms
 * must have supplied all five windows before, or the search ends at once without a message.
 */
#include "gui/search/SettingsSearch.h"

#include <QWidget>

#include <memory>

#include "core/edit/AutosavePolicy.h"
#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "core/search/FileSearch.h"
#include "core/search/SheetMerge.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanProgressForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/search/TScanSettingsForm.h"
#include "gui/widgets/ProgramName.h"

namespace {

// A message box lists this many unreadable files at most; the rest are counted.
constexpr int ListedErrors = 10;

// Puts a blank line before each error and turns CRLF inside it into LF. With 12 errors the heading
// is given 12, ten are listed and the closing line is given the 2 left over; with ten or fewer
// there is no closing line.
QString unreadableText(const QList<ScanError>& errors)
{
    QStringList lines;
    lines << Texts::format(516, int(errors.size()));
    for (int i = 0; i < errors.size() && i < ListedErrors; ++i)
        lines << QString() << errors[i].error.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (errors.size() > ListedErrors)
        lines << QString() << Texts::format(517, int(errors.size()) - ListedErrors);
    return lines.join(u'\n');
}

} // namespace

SettingsSearch::SettingsSearch(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("SettingsSearch"));
}

int SettingsSearch::message(const QString& text, unsigned flags)
{
    return Dialogs::current().messageBox(&m_parts.window, text, programName(), flags);
}

void SettingsSearch::ToolBtnScanClick()
{
    if (askToGoOn())
        search();
}

void SettingsSearch::searchAfterLoad()
{
    search();
}

bool SettingsSearch::askToGoOn()
{
    // A sheet saved both to disk and to the receiver leaves the unsaved-changes questions nothing
    // to ask, so a single yes/no question takes their place, with No as the default button.
    if (m_parts.editing.document.savedToDisk() && m_parts.editing.document.savedToReceiver())
        return message(Texts::text(88), Mb::YesNo | Mb::IconQuestion | Mb::DefButton2) == MbResult::Yes;
    return m_parts.askBeforeReplacing();
}

void SettingsSearch::search()
{
    if (!m_forms.criteria || !m_forms.folders || !m_forms.results || !m_forms.replace || !m_forms.progress)
        return;
    if (Dialogs::current().exec(m_forms.criteria) != QDialog::Accepted)
        return;
    if (Dialogs::current().exec(m_forms.folders) != QDialog::Accepted)
        return;
    m_results.clear();
    if (!walk(m_forms.folders->entries()))
        return;
    if (m_results.isEmpty())
        return;
    m_forms.results->setResults(m_results);
    if (Dialogs::current().exec(m_forms.results) != QDialog::Accepted)
        return;
    const int chosen = m_forms.results->selectedResult();
    if (chosen < 0 || chosen >= m_results.size())
        return;
    merge(m_results[chosen].path);
}

bool SettingsSearch::walk(const QStringList& entries)
{
    // The walk reads its own copy: the window goes on taking the receiver's
    // answers into the sheet while the worker scores.
    const auto sheet = std::make_unique<SettingsSheet>(m_parts.editing.document.sheet());
    FileSearch search(*sheet, m_forms.criteria->criteria());
    if (!m_forms.progress->run(search, entries))
        return false; // cancelled: the last results are gone, nothing else changed
    m_results = search.results();
    m_forms.results->setErrors(search.errors());
    if (m_results.isEmpty()) {
        if (search.errors().isEmpty())
            message(Texts::text(91), Mb::Ok | Mb::IconInformation);
        else
            message(Texts::text(91) + QStringLiteral("\n\n") + unreadableText(search.errors()),
                    Mb::Ok | Mb::IconWarning);
    }
    // True also when nothing was found: the user has been told by then, and search() stops on the
    // empty results.
    return true;
}

void SettingsSearch::merge(const QString& path)
{
    auto file = std::make_unique<SettingsSheet>();
    QelFileReader reader;
    // The file is read into a sheet of its own, so a failed read leaves the open document as it
    // was.
    if (!reader.read(path, *file)) {
        message(reader.errorString(), Mb::Ok | Mb::IconError);
        return;
    }
    MergeAsker asker;
    asker.ask = [this](const QString& question) { return m_forms.replace->ask(question); };
    asker.warn = [this](const QString& warning) { message(warning, Mb::Ok | Mb::IconWarning); };
    const ReceiverNeed need = m_parts.editing.edits.mergeFile(path, *file, reader.held(), asker);
    m_parts.editing.autosave.apply(need);
}
