#pragma once

#include <QString>

class ReportContent;

// A report saved as a PDF file: real, selectable text, the report's name as
// the document's title. The file is replaced only once it is whole.
namespace ReportPdf {

// False and the system's reason in error when path cannot be written.
bool write(const ReportContent& content, const QString& path, QString* error);

} // namespace ReportPdf
