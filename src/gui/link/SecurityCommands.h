#pragma once

#include <QObject>

#include <functional>

#include "core/edit/EditingContext.h"

class AutosavePolicy;
class MainStatusBar;
class ReceiverSession;
class SecurityPanel;
class SheetDocument;
class SheetEdits;
class TFormPin;
class TFormPinEdit;
class TOlvinCheckButton;
struct ReceiverNeed;

// The receiver's PIN and copy locks: the PIN asked after every connection,
// changing the PIN and the two locks (edits of the sheet's security, which
// autosave takes to the receiver), and the reset. The PIN the user gave is
// kept by the session, in memory only.
class SecurityCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        std::function<void(bool)> setDeviceControls; // the receiver-dependent controls on or off
        std::function<void()> showLocks;             // the lock toggles follow the sheet's security
        MainStatusBar& status;
        SecurityPanel& panel;
        QWidget& window;
        // Disconnects as the connect button does (the save question included).
        std::function<void()> disconnect;
    };

    explicit SecurityCommands(const Parts& parts);

    void setPinForms(TFormPin* pin, TFormPinEdit* pinEdit)
    {
        m_formPin = pin;
        m_formPinEdit = pinEdit;
    }

    bool AccessGranted() const;
    // The receiver requires a PIN that was not given: ask for it. A wrong
    // PIN ends the connection with a message; a cancelled prompt without one.
    void AskPin();
    // The receiver on the line refused the PIN given earlier (it was swapped
    // during a reconnection): the connection ends as for a wrong PIN.
    void refuseConnection();

    void ButtonPinClick();
    void CheckBoxGlobalnaBlokadaKopiowaniaClick();
    void CheckBoxAdministracyjnaBlokadaKopiowaniaClick();
    void ButtonResetClick();

private:
    // Disconnects; a non-empty reason is shown.
    void endConnection(const QString& reason);
    // A lock toggle clicked: asked askOn or askOff, then the edit.
    void lockClicked(TOlvinCheckButton* toggle, const QString& askOn, const QString& askOff,
                     ReceiverNeed (SheetEdits::*setLock)(bool));
    void changed(const ReceiverNeed& need);

    Parts m_parts;
    TFormPin* m_formPin = nullptr;
    TFormPinEdit* m_formPinEdit = nullptr;
};
