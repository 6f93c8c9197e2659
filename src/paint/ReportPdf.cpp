#include "paint/ReportPdf.h"

#include <QBuffer>
#include <QPdfWriter>

#include "core/shell/SafeSave.h"
#include "paint/ReportRenderer.h"

namespace ReportPdf {

bool write(const ReportContent& content, const QString& path, QString* error)
{
    // Painted in memory (a report is a few hundred kilobytes), then saved as
    // every file is: the previous PDF survives any failure.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(ReportLayout::reportName());
        writer.setCreator(QStringLiteral("Corvald"));
        ReportRenderer renderer(content);
        painted = renderer.render(writer);
    } // the writer finishes the document when it goes
    if (!painted) {
        if (error)
            *error = QStringLiteral("the PDF could not be painted");
        return false;
    }
    QString cause;
    if (!SafeSave::save(path, buffer.data(), &cause)) {
        if (error)
            *error = cause;
        return false;
    }
    return true;
}

} // namespace ReportPdf
