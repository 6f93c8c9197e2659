#pragma once

#include <QString>
#include <QStringList>

// One run of a file chooser: what it starts with and, after a confirmation,
// what the user chose.
struct FileDialogRequest
{
    QString title;
    // Windows-style filter: "Label (*.qel)|*.qel|All files (*.*)|*.*".
    QString filter;
    QString initialFolder;
    // In: the proposed name or path. Out: the chosen absolute path.
    QString fileName;
    // 1-based, as Windows counts. In: the type selected at the start.
    // Out: the type selected when the user confirmed.
    int filterIndex = 1;
    // Extension appended to a name typed without one ("txt" or ".txt").
    QString defaultExtension;
    // The default extension that follows each type (entry 0 = type 1) when
    // the user changes the type; an empty entry means none. Left empty, a
    // type change keeps defaultExtension.
    QStringList extensionPerFilter;
    bool fileMustExist = false;
    bool confirmOverwrite = false;

    // The (label, patterns) pairs of filter.
    struct Type
    {
        QString label;
        QString patterns;
    };
    QList<Type> types() const;
    // The default extension after the user picked the given 1-based type.
    QString extensionForFilter(int index) const;
};
