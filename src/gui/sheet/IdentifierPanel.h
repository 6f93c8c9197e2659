#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

// The strip above the pages: the sheet's identifier ("Identyfikator odbiornika
// QEL ORV"), the label beside the edit that fills the rest of the width.
class IdentifierPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int PanelHeight = 25;
    static constexpr int MaxLength = 255;

    explicit IdentifierPanel(QWidget* parent = nullptr);

    // After the label was retitled: the edit follows the label's new width.
    void arrange();

    QLabel* IdMemorySheetLabel = nullptr;
    QLineEdit* IdMemorySheetEdit = nullptr;
};
