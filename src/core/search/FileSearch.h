#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "core/search/ScanCriteria.h"
#include "core/search/ScanResult.h"

class SettingsSheet;

// One search over the folder list: every entry in list order (a path that no
// longer exists is skipped, a folder is walked, a file is scored whatever its
// name), then the results sorted best first, equal scores in the walk's order.
// Runs on any thread; it never touches a widget. Each real folder is walked
// once, so a link back into the tree cannot make the walk endless.
class FileSearch
{
public:
    // Called now and then from the searching thread: files scored so far and
    // the folder being walked.
    using Progress = std::function<void(int scored, const QString& folder)>;

    FileSearch(const SettingsSheet& sheet, const ScanCriteria& criteria);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Set from any thread: the search stops as soon as it can and run() gives false.
    void cancel() { m_cancelled.store(true); }

    // False when cancelled (results and errors are then incomplete).
    bool run(const QStringList& entries);

    const QList<ScanResult>& results() const { return m_results; }
    const QList<ScanError>& errors() const { return m_errors; }

private:
    const SettingsSheet& m_sheet;
    ScanCriteria m_criteria;
    Progress m_progress;
    std::atomic<bool> m_cancelled{false};
    QList<ScanResult> m_results;
    QList<ScanError> m_errors;
};
