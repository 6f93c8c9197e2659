#pragma once

#include <QFrame>

class QPushButton;

// "Inne": the receiver reset, kept hidden as designed.
class MiscPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MiscPanel(QWidget* parent = nullptr);

    QPushButton* ButtonReset = nullptr;
};
