/*
 * Builds the block with the port combo box and the connect button, both public so that other code
 * can fill and wire them. The list starts empty here.
 */
#include "gui/link/PortsPanel.h"

#include <QComboBox>
#include <QPushButton>

#include "gui/widgets/AppIcon.h"
#include "gui/widgets/PanelKit.h"

PortsPanel::PortsPanel(QWidget* parent) : QFrame(parent)
{
    // The title is repeated as the combo box's accessible name below; change the two together.
    PanelKit::initBlock(this, "Panel3", "PortsLabel", QStringLiteral("Dostępne urządzenia"));
    ComboBoxPorts = Hints::named<QComboBox>(this, "ComboBoxPorts");
    Hints::set(ComboBoxPorts,
               QStringLiteral("Umożliwia wybranie portu, z którym połączone jest urządzenie QEL ORV"));
    // Named by the block's title, not by whichever port it lists.
    ComboBoxPorts->setAccessibleName(QStringLiteral("Dostępne urządzenia"));
    // Caption and picture start as for no connection, though the same button also disconnects.
    ButtonConnect = Hints::named<QPushButton>(this, "ButtonConnect", QStringLiteral("Połącz"));
    Hints::set(ButtonConnect,
               QStringLiteral("Łączy z wybranym portem COM lub rozłącza istniejące połączenie"));
    ButtonConnect->setIcon(AppIcon::picture("connect"));
    ButtonConnect->setEnabled(false); // RefreshPorts enables it when a port is listed
    PanelKit::add(this, ComboBoxPorts);
    PanelKit::add(this, ButtonConnect);
}
