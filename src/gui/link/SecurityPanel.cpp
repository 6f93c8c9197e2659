/*
 * Builds the block with the PIN toggle and the two copy lock toggles. No clicks are connected
 * here; SecurityCommands reads and restores the lock toggles through the public members.
 */
#include "gui/link/SecurityPanel.h"

#include "core/language/Texts.h"
#include "gui/widgets/PanelKit.h"

SecurityPanel::SecurityPanel(QWidget* parent) : QFrame(parent)
{
    PanelKit::initBlock(this, "PanelSecure", "Label1", QStringLiteral("Zabezpieczenie"));
    ButtonPin = Toggle::make(this, "ButtonPin", QStringLiteral("Kod PIN"), 2);
    Hints::set(ButtonPin, QStringLiteral("Zawiera opcje kodu PIN urządzenia"));
    CheckBoxGlobalnaBlokadaKopiowania = Toggle::make(
        this, "CheckBoxGlobalnaBlokadaKopiowania", QStringLiteral("Globalna blokada kopiowania pilotów"), 3);
    Hints::set(CheckBoxGlobalnaBlokadaKopiowania,
               QStringLiteral("Włącza / wyłącza globalną blokadę zdalnego dopisywania pilotów"));
    CheckBoxAdministracyjnaBlokadaKopiowania =
        Toggle::make(this, "CheckBoxAdministracyjnaBlokadaKopiowania",
                     QStringLiteral("Administracyjna blokada kopiowania pilotów"), 4);
    // Looked up once, during construction, unlike the literal hints above.
    Hints::set(CheckBoxAdministracyjnaBlokadaKopiowania, Texts::text(400));
    // List order is the order in which the toggles join the block; a new toggle has to be listed
    // here to start disabled and be added.
    for (ToggleButton* b :
         {ButtonPin, CheckBoxGlobalnaBlokadaKopiowania, CheckBoxAdministracyjnaBlokadaKopiowania}) {
        b->setEnabled(false); // they need a connected receiver
        PanelKit::add(this, b);
    }
}
