#pragma once

#include <QString>

// A control's accessible name taken from a caption: the caption as a screen
// reader should say it, without the ampersand that marks its access key
// ("&OK" is "OK"; a doubled "&&" is one ampersand shown).
namespace AccessibleName {

inline QString fromCaption(const QString& caption)
{
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            name += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            name += u'&';
            ++i;
        }
    }
    return name;
}

} // namespace AccessibleName
