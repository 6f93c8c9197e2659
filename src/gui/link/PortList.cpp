/*
 * Keeps the port combo box and the connect button in step with the discovery's list, and tells the
 * session whether the connected port is the selected one. UpdatePortPresent reads the selection
 * that RefreshPorts leaves, so after a refill it has to run second.
 */
#include "gui/link/PortList.h"

#include <QComboBox>
#include <QPushButton>

#include "core/link/ReceiverSession.h"
#include "platform/serial/ProgrammerDiscovery.h"

PortList::PortList(QComboBox* ports, QPushButton* connect, ReceiverSession& session,
                   ProgrammerDiscovery& discovery, QObject* parent)
    : QObject(parent), m_ports(ports), m_connect(connect), m_session(session), m_discovery(discovery)
{
    setObjectName(QStringLiteral("PortList"));
}

void PortList::RefreshPorts(const QString& connectedPort)
{
    m_ports->clear();
    for (const ProgrammerPort& port : m_discovery.ports()) {
        m_ports->addItem(port.name);
        if (!port.description.isEmpty())
            m_ports->setItemData(m_ports->count() - 1, port.description, Qt::ToolTipRole);
    }
    if (!connectedPort.isEmpty()) {
        m_connect->setEnabled(true);
        // findText gives -1 for a port no longer listed, which clears the selection.
        m_ports->setCurrentIndex(m_ports->findText(connectedPort, Qt::MatchExactly));
    } else {
        m_connect->setEnabled(m_ports->count() > 0);
        m_ports->setCurrentIndex(m_ports->count() > 0 ? 0 : -1);
    }
}

void PortList::UpdatePortPresent(const QString& connectedPort)
{
    // No selection counts as empty text; the isEmpty test below keeps that from matching an empty
    // connected port.
    const QString selected = m_ports->currentIndex() >= 0 ? m_ports->currentText() : QString();
    m_session.setPortPresent(!connectedPort.isEmpty() && selected == connectedPort);
}
