#pragma once

#include <QList>
#include <QObject>

#include <functional>

#include "core/edit/EditingContext.h"
#include "core/search/ScanResult.h"

class AutosavePolicy;
class QAction;
class QWidget;
class SheetDocument;
class SheetEdits;
class TFileBrowserForm;
class TReplaceForm;
class TScanProgressForm;
class TScanResultsForm;
class TScanSettingsForm;

// "Wyszukiwanie opisu do nastaw": finds the settings files that best match
// the sheet among the listed folders and merges the chosen one into it, so
// the descriptions a receiver never keeps come back.
class SettingsSearch : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        std::function<bool()> askBeforeReplacing; // the unsaved-changes questions; false stops
        QWidget& window;
    };
    struct Forms
    {
        TScanSettingsForm* criteria = nullptr;
        TFileBrowserForm* folders = nullptr;
        TScanResultsForm* results = nullptr;
        TReplaceForm* replace = nullptr;
        TScanProgressForm* progress = nullptr;
    };

    explicit SettingsSearch(const Parts& parts, QObject* parent = nullptr);

    void setForms(const Forms& forms) { m_forms = forms; }

    // The command: the change-state questions first.
    void ToolBtnScanClick();
    // The search a whole read ends in when the options ask for it: no
    // questions about the sheet just read.
    void searchAfterLoad();

    // The last search's results, best first.
    const QList<ScanResult>& results() const { return m_results; }

private:
    bool askToGoOn();
    void search();
    bool walk(const QStringList& entries);
    void merge(const QString& path);
    int message(const QString& text, unsigned flags);

    Parts m_parts;
    Forms m_forms;
    QList<ScanResult> m_results;
};
