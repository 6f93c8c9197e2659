#pragma once

#include <QFrame>

class QComboBox;
class QPushButton;

// "Dostępne urządzenia": the programmer ports and the connect button.
class PortsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit PortsPanel(QWidget* parent = nullptr);

    QComboBox* ComboBoxPorts = nullptr;
    QPushButton* ButtonConnect = nullptr;
};
