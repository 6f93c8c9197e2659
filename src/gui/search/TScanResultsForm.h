#pragma once

#include <QDialog>
#include <QList>

#include "core/search/ScanResult.h"

class GridColumns;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ScanResultsModel;

// "Wyniki skanowania...": the scored files, best first; OK (or a double
// click, or Enter) takes the selected one. The first result is selected at
// every showing.
class TScanResultsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TScanResultsForm(QWidget* parent = nullptr);

    void setResults(const QList<ScanResult>& results);
    // The files that could not be read, shown below the results.
    void setErrors(const QList<ScanError>& errors);
    // The selected result's index into the results, -1 when none is.
    int selectedResult() const;

    ScanResultsModel* model() const { return m_model; }

    QTableView* StringGridScans = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QGroupBox* GroupBoxErrors = nullptr;
    QPlainTextEdit* MemoErrors = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ScanResultsModel* m_model = nullptr;
    GridColumns* m_columns = nullptr;
};
