#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The printf conversions of a text, so a translated format can be checked
// against the built-in one before it ever reaches a formatting call.
namespace FormatConversions {

struct Scan
{
    // False when the text holds something a format of ours must not: an
    // unknown conversion, %n, a '*' width, a length modifier other than 'l'
    // before a floating conversion, a width or precision over two digits, or
    // a '%' at the very end.
    bool valid = true;
    // The argument each conversion takes, in order: 'i' int (d, i), 'u'
    // unsigned (u, x, X, o), 'c' char, 's' string, 'f' double (f, F, e, E, g, G).
    QByteArray arguments;
    // The conversions as written ("%5.1f"), for messages; "%%" is none.
    QList<QByteArray> written;
};

Scan scan(QByteArrayView text);

// True when text is a valid format taking the same arguments, in the same
// order, as reference. Flags, width and precision may differ.
bool sameArguments(QByteArrayView text, QByteArrayView reference);
// True when text is a valid format whose arguments are these (as Scan
// gives them).
bool takesArguments(QByteArrayView text, QByteArrayView arguments);

} // namespace FormatConversions
