#pragma once

#include <QList>
#include <QObject>
#include <QSerialPortInfo>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "platform/serial/ProgrammerPort.h"

// Finds the ports of programmers: USB serial ports with the programmer's
// identity, plus ports named explicitly (on the command line or in
// CORVALD_PORTS), which count as present while their path exists.
// The list is re-read every second while started; a change in it is the
// device-change event, and with it the connected port's presence is re-judged.
class ProgrammerDiscovery : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 VendorId = 0x04D8;
    static constexpr quint16 ProductId = 0xFE3A;
    static constexpr int IntervalMs = 1000;

    using Lister = std::function<ProgrammerPortList()>;

    explicit ProgrammerDiscovery(QObject* parent = nullptr);

    // Replaces how the list is made (tests use a fake list).
    void setLister(Lister lister);
    // Ports named on the command line, listed after the USB ones.
    void setExplicitPorts(const QStringList& paths);

    // The system's list as it stands now: USB programmers in the order the
    // system gives them, then the named ports whose path exists.
    ProgrammerPortList listNow() const;

    // The list as last read.
    const ProgrammerPortList& ports() const { return m_ports; }
    bool isListed(const QString& name) const;

    // Re-reads the list; emits devicesChanged when it differs from the last one.
    void refresh();
    void start();
    void stop();

    // The port the link is open on; empty = none. Its presence is reported
    // through connectedPortPresent after every change of the list.
    void setConnectedPort(const QString& name);
    const QString& connectedPort() const { return m_connected; }
    // True when a port is connected and it is in the list.
    bool connectedPortListed() const;

    // The USB programmers among ports (QSerialPortInfo).
    static ProgrammerPortList programmersAmong(const QList<QSerialPortInfo>& ports);
    // Paths from CORVALD_PORTS (separated by ':', on Windows by ';'), empty
    // entries skipped.
    static QStringList portsFromEnvironment();

Q_SIGNALS:
    void devicesChanged();
    // After every change of the list: whether the connected port is listed
    // (false when none is connected). Drives the link's SetPortPresent.
    void connectedPortPresent(bool present);

private:
    void onTick();

    Lister m_lister;
    QList<QSerialPortInfo> m_system;
    QString m_ttySignature;
    QStringList m_explicit;
    ProgrammerPortList m_ports;
    QString m_connected;
    QTimer m_timer;
};
