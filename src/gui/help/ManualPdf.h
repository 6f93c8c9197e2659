#pragma once

#include <QString>

class QWidget;

// Hands a manual's PDF to the desktop's PDF viewer through the Shell seam.
namespace ManualPdf {

// False, after telling the user, when path is no file (message missingText,
// then the path) or when the desktop opens it with nothing (no program for
// PDF files, with the path).
bool open(QWidget* parent, const QString& path, int missingText);

} // namespace ManualPdf
