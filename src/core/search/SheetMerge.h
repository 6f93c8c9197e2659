#pragma once

#include <QString>

#include <functional>

#include "core/search/ReplaceAnswer.h"
#include "core/sheet/QelRecordsHeld.h"

class SettingsSheet;

// Who answers the merge's questions: the replace question (its whole text,
// ready to show) and the warning about a remote already in the sheet.
struct MergeAsker
{
    std::function<ReplaceAnswer(const QString& question)> ask;
    std::function<void(const QString& warning)> warn;
};

// Merges a settings file (already read into file) into sheet as the search
// does after the results: what matches is taken silently (so descriptions
// come back), what differs is asked item by item. Only the remotes and the
// channels change; the identifier and the file name are the caller's.
// What the file did not hold (held: its reader's record counts) is neither
// taken nor asked about: a channel or slot it lacks keeps the sheet's, and
// a description it lacks keeps the sheet's while its record is merged.
void MergeSheet(SettingsSheet& sheet, const SettingsSheet& file, const QelRecordsHeld& held,
                const MergeAsker& asker);
