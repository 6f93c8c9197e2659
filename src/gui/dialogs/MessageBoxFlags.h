#pragma once

// Message-box flags and results with their Windows numeric values, so the
// callers read like the conventions they follow (and numbers in stored texts
// or traces mean the same on every platform).
namespace Mb {

enum Flag : unsigned
{
    // bits 0-2: the button set
    Ok = 0x0,
    OkCancel = 0x1,
    AbortRetryIgnore = 0x2,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    RetryCancel = 0x5,
    ButtonSetMask = 0x7,
    // bits 4-6: the icon
    IconStop = 0x10,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconExclamation = 0x30,
    IconWarning = 0x30,
    IconInformation = 0x40,
    IconMask = 0x70,
    // bits 8-9: the default button
    DefButton1 = 0x000,
    DefButton2 = 0x100,
    DefButton3 = 0x200,
    DefButtonMask = 0x300,
};

} // namespace Mb

// The button that closed a message box.
namespace MbResult {

enum Result : int
{
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

} // namespace MbResult
