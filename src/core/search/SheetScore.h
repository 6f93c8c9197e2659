#pragma once

#include "core/search/ScanCriteria.h"

class SettingsSheet;

// The match of a file's sheet against the sheet in per cent: the share of
// equal items over every comparison the criteria make (0 when none).
double ScoreSheet(const SettingsSheet& sheet, const SettingsSheet& file, const ScanCriteria& criteria);
