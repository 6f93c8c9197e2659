#pragma once

#include <QList>
#include <QString>

#include "core/report/ReportBand.h"

// The sheet report's page and bands: one A4 page, portrait, 10-mm margins,
// every position in millimetres. Laid out afresh for every preparation.
class ReportLayout
{
public:
    static constexpr double PageWidth = 210.0;
    static constexpr double PageHeight = 297.0;
    static constexpr double Margin = 10.0;
    static constexpr double ContentWidth = PageWidth - 2 * Margin;
    static constexpr double ContentHeight = PageHeight - 2 * Margin;

    // The report's name (the PDF's and the print job's title).
    static QString reportName();

    // The sheet report's bands, top to bottom.
    static ReportLayout sheetReport();

    const QList<ReportBand>& bands() const { return m_bands; }
    // The index of the page footer band; -1 when there is none.
    int footerBand() const;

private:
    QList<ReportBand> m_bands;
};
