/*
 * Builds a hidden block with one disabled reset button; other code has to show the panel and
 * enable the button before it can be clicked.
 */
#include "gui/link/MiscPanel.h"

#include <QPushButton>

#include "gui/widgets/PanelKit.h"

MiscPanel::MiscPanel(QWidget* parent) : QFrame(parent)
{
    PanelKit::initBlock(this, "PanelMisc", "Label2", QStringLiteral("Inne"));
    ButtonReset = Hints::named<QPushButton>(this, "ButtonReset", QStringLiteral("Reset urządzenia"));
    Hints::set(ButtonReset, QStringLiteral("Resetuje odbiornik QEL ORV"));
    ButtonReset->setEnabled(false);
    PanelKit::add(this, ButtonReset);
    setVisible(false);
}
