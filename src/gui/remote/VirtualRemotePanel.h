#pragma once

#include <QFrame>

#include <array>

#include "gui/widgets/ToggleButton.h"

class QLabel;
class QPushButton;

// "Wirtualny pilot": the four buttons of the virtual remote, its settings and
// the toggle that shows the floating remote.
class VirtualRemotePanel : public QFrame
{
    Q_OBJECT

public:
    explicit VirtualRemotePanel(QWidget* parent = nullptr);

    QLabel* LabelVirtualRemote = nullptr;       // its caption names an unnamed virtual remote
    std::array<QPushButton*, 4> ButtonRemote{}; // ButtonRemote1 .. ButtonRemote4, tags 1 .. 4
    QPushButton* RemoteSettingsButton = nullptr;
    ToggleButton* ButtonRemoteShow = nullptr;
};
