#pragma once

#include <QString>

class MainLayout;
class Options;
class ReceiverSession;
class SheetDocument;
struct FloatingWindows;

// The controls that need a receiver: enabled together when one is connected,
// their toggles showing the receiver's switches. Every toggle is set here
// without its click handler, so setting it asks nothing and records nothing.
class DeviceControls
{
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

private:
    MainLayout& m_layout;
    const ReceiverSession& m_session;
    const SheetDocument& m_document;
    const Options& m_options;
    FloatingWindows& m_windows;
};
