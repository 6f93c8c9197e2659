#pragma once

#include <QFrame>

#include "gui/widgets/ToggleButton.h"

// "Zabezpieczenie": the PIN and the two copy locks of the receiver.
class SecurityPanel : public QFrame
{
    Q_OBJECT

public:
    explicit SecurityPanel(QWidget* parent = nullptr);

    ToggleButton* ButtonPin = nullptr;
    ToggleButton* CheckBoxGlobalnaBlokadaKopiowania = nullptr;
    ToggleButton* CheckBoxAdministracyjnaBlokadaKopiowania = nullptr;
};
