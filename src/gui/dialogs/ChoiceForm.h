#pragma once

#include <QDialog>

class QPushButton;
class RadioGroup;

// The choice dialog: a radio group and OK/Cancel. Prepared by the save-to-
// file command for choosing which remotes to save; the first item is
// selected whenever it is shown.
class TChoiceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TChoiceForm(QWidget* parent = nullptr);

    RadioGroup* RadioGroupChoice() const { return m_radioGroup; }
    int ItemIndex() const;

    // What the save-to-file command does: a third item (all as the default
    // data file) when the group holds exactly two, the save caption and the
    // first item selected.
    void PrepareForSave();

protected:
    void showEvent(QShowEvent* event) override;

private:
    RadioGroup* m_radioGroup = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    QPushButton* m_buttonOk = nullptr;
};
