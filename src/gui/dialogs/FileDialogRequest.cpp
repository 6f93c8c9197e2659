/*
 * Splits the filter text into types and finds the default extension of a type.
 */
#include "gui/dialogs/FileDialogRequest.h"

QList<FileDialogRequest::Type> FileDialogRequest::types() const
{
    QList<Type> result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A last label without patterns is dropped: "A|*.a|B" gives one type.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result.append({parts.at(i), parts.at(i + 1)});
    return result;
}

QString FileDialogRequest::extensionForFilter(int index) const
{
    if (extensionPerFilter.isEmpty())
        return defaultExtension;
    if (index < 1 || index > extensionPerFilter.size())
        return {};
    return extensionPerFilter.at(index - 1);
}
