#pragma once

#include <QString>

// What the window waits for from the receiver. The numbers are the ones the
// program has always used for these operations.
enum class DeviceOperation
{
    Idle = 0,
    GettingConfiguration = 3, // a version answer has arrived; the settings block follows
    WritingSettings = 4,
    ReadingRemote = 5,
    WritingRemote = 6,
    WritingChannels = 8,
    ReadAll = 10,
    WriteAll = 20,
};

// The window's side of the connected receiver, shared by the connection
// control, the dispatcher, the transfer and security commands (each owned by
// the main window and handed this one object).
struct ReceiverActivity
{
    QString connectedPort;        // the port the link was opened on; empty = none
    bool autoLoadPending = false; // set by every connect; the first access may start a whole read
    DeviceOperation operation = DeviceOperation::Idle;
    bool loadingAll = false; // a whole read is watched
    bool savingAll = false;  // a whole write is watched
    bool searchAfterLoad = false;
    int pendingRemoteWrite = -1; // slot to write once the current single write is accepted
    int readRemoteSlot = -1;     // slot whose single read is awaited

    bool idle() const { return operation == DeviceOperation::Idle; }
};
