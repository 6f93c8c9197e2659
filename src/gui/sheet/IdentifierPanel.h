#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

// The strip above the pages: the sheet's identifier ("Identyfikator odbiornika
// QEL ORV"). The edit is placed by hand, after the label, so that a
// translated label of any length keeps the edit beside it.
class IdentifierPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int PanelHeight = 25;
    static constexpr int MaxLength = 255;

    explicit IdentifierPanel(QWidget* parent = nullptr);

    // The edit's left edge follows the label's width; it fills the rest.
    void arrange();

    QLabel* IdMemorySheetLabel = nullptr;
    QLineEdit* IdMemorySheetEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
