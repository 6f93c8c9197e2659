#pragma once

#include <QString>

// A match in per cent as the results list shows it: two decimals, at least
// five characters with leading spaces, then " %" (5 -> " 5.00 %").
QString ScoreText(double score);
