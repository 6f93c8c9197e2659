#pragma once

#include <QObject>

class ProgrammerDiscovery;
class QComboBox;
class QPushButton;
class ReceiverSession;

// The port list of the main window: refilled from the programmer discovery
// at start and whenever the set of ports changes, and the link told whether
// the port it was opened on is still there.
class PortList : public QObject
{
    Q_OBJECT

public:
    PortList(QComboBox* ports, QPushButton* connect, ReceiverSession& session, ProgrammerDiscovery& discovery,
             QObject* parent = nullptr);

    // Empties the list and adds every programmer port. With a connected port
    // the button stays usable (to disconnect) and that port is selected, or
    // nothing when it is gone; otherwise the button needs a listed port and
    // the first one is selected.
    void RefreshPorts(const QString& connectedPort);
    // The link's port is present when the selected entry is the connected port.
    void UpdatePortPresent(const QString& connectedPort);

private:
    QComboBox* m_ports;
    QPushButton* m_connect;
    ReceiverSession& m_session;
    ProgrammerDiscovery& m_discovery;
};
