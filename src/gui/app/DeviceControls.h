#pragma once

#include <QObject>
#include <QString>

class MainLayout;
class Options;
class ReceiverSession;
class SheetDocument;
struct FloatingWindows;

// The controls that need a receiver: enabled together when one is connected,
// their toggles showing the receiver's switches. Every toggle is set here
// without its click handler, so setting it asks nothing and records nothing.
// The one rule for all of them lives here: they are usable only while a
// receiver is connected and gave access, whatever a caller asks; when the
// session loses either, they go off at once.
class DeviceControls : public QObject
{
    Q_OBJECT

public:
    DeviceControls(MainLayout& layout, const ReceiverSession& session, const SheetDocument& document,
                   const Options& options, FloatingWindows& windows);

    void SetDeviceControls(bool on);
    // Each dispatch: the transfer and virtual-remote buttons follow access
    // and whether a whole transfer runs.
    void setTransferButtons(bool enable);
    // The administrative lock exists from firmware 2.7 on: its button and hint.
    void UpdateAdminLockAvailability(bool access);
    // The PIN and lock toggles show the sheet's security.
    void showLocks();

    static QString adminLockHint(bool supported);

    // A receiver is connected and gave access.
    bool receiverReady() const;

private:
    void enableCommands(bool on);

    MainLayout& m_layout;
    const ReceiverSession& m_session;
    const SheetDocument& m_document;
    const Options& m_options;
    FloatingWindows& m_windows;
};
