#pragma once

#include <QString>

#include <utility>

class LanguageFile;

// The program's texts in the language chosen: every message, caption and hint
// the language table lists, read where they are shown. User-interface thread
// only; the core's workers never read them.
namespace Texts {

// The process-wide current language (the built-in Polish until a file is loaded).
LanguageFile& current();

// Entry number's current text (a message or a text entry).
QString text(int number);

// A format message filled printf-style: the language file keeps a message
// only when it takes the same arguments as its built-in text, so the
// arguments of the built-in text are always right. Pass a text argument
// through qUtf8Printable.
template <typename... Args> QString format(int number, Args&&... args)
{
    if constexpr (sizeof...(Args) == 0)
        return text(number);
    else
        return QString::asprintf(text(number).toUtf8().constData(), std::forward<Args>(args)...);
}

} // namespace Texts
