#include "paint/ReportPdf.h"

#include <QPdfWriter>
#include <QSaveFile>

#include "paint/ReportRenderer.h"

namespace ReportPdf {

bool write(const ReportContent& content, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(ReportLayout::reportName());
        writer.setCreator(QStringLiteral("Corvald"));
        ReportRenderer renderer(content);
        painted = renderer.render(writer);
    } // the writer finishes the document when it goes
    if (!painted || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("the PDF could not be painted");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ReportPdf
