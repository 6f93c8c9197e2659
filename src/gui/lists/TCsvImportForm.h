#pragma once

#include <QDialog>

#include "core/sheet/SheetCsvImport.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RadioGroup;

// "Import z pliku CSV": what each row of a spreadsheet list becomes in the
// sheet, and every row refused with its line and reason, before anything
// changes. Choosing where the rows go plans the list again.
class TCsvImportForm : public QDialog
{
    Q_OBJECT

public:
    // The column headers in the language chosen.
    void refreshTexts();
    explicit TCsvImportForm(QWidget* parent = nullptr);

    // The plan to show; the placement buttons follow it.
    void setPlan(const SheetCsvImport& plan, SheetCsvImport::Placement placement);
    SheetCsvImport::Placement placement() const;

    // The reason of a refused row in the language chosen.
    static QString reasonText(SheetCsvImport::Refusal reason);

    QStandardItemModel* rowsModel() const { return m_rows; }
    QStandardItemModel* refusedModel() const { return m_refused; }

    RadioGroup* RadioGroupPlace = nullptr;
    QGroupBox* GroupBoxRows = nullptr;
    QTableView* GridRows = nullptr;
    QGroupBox* GroupBoxRefused = nullptr;
    QTableView* GridRefused = nullptr;
    QLabel* LabelSummary = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

Q_SIGNALS:
    // The user chose where the rows go: the caller plans again.
    void placementChosen(SheetCsvImport::Placement placement);

private:
    QStandardItemModel* m_rows = nullptr;
    QStandardItemModel* m_refused = nullptr;
};
