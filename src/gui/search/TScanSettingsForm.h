#pragma once

#include <QDialog>

#include "core/search/ScanCriteria.h"

class QCheckBox;
class QPushButton;

// "Kryteria wyszukiwania pliku z nastawami odbiornika": what the search
// compares. The boxes keep their states for the run; they are not stored.
class TScanSettingsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TScanSettingsForm(QWidget* parent = nullptr);

    ScanCriteria criteria() const;

    QCheckBox* CheckBoxC1 = nullptr;
    QCheckBox* CheckBoxC2 = nullptr;
    QCheckBox* CheckBoxR1 = nullptr;
    QCheckBox* CheckBoxR2 = nullptr;
    QCheckBox* CheckBoxR3 = nullptr;
    QCheckBox* CheckBoxR4 = nullptr;
    QCheckBox* CheckBoxR5 = nullptr;
    QCheckBox* CheckBoxNoEmpty = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
