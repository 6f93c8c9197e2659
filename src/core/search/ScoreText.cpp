#include "core/search/ScoreText.h"

QString ScoreText(double score)
{
    // asprintf formats with a point whatever the locale, as the list always has.
    return QString::asprintf("%5.2f %%", score);
}
