/*
 * Builds the panel for moving the sheet between file, receiver and screen, as three groups of
 * buttons for reading, writing and the rest. The constructor makes each group, fills it through
 * the local button() helper, then creates commands for the four load and save buttons and adds the
 * groups to the panel. Code outside works with those commands, so the panel itself holds no click
 * handling.
 */
#include "gui/app/DataOperationsPanel.h"

#include <QPushButton>

#include "gui/widgets/AppIcon.h"
#include "gui/widgets/CommandButton.h"
#include "gui/widgets/PanelKit.h"

namespace {

// Makes one captioned button with icon and hint and adds it to its group. The name is the one the
// member carries, and the returned pointer is kept in that member.
QPushButton* button(QWidget* group, const char* name, const QString& caption, const QString& hint,
                    const char* icon)
{
    auto* b = Hints::named<QPushButton>(group, name, caption);
    b->setIcon(AppIcon::picture(icon));
    Hints::set(b, hint);
    PanelKit::add(group, b);
    return b;
}

} // namespace

DataOperationsPanel::DataOperationsPanel(QWidget* parent) : QFrame(parent)
{
    PanelKit::initBlock(this, "PanelDataOperatios", "DataoperationsLabel",
                        QStringLiteral("Operacje na danych"));

    QGroupBox* read = PanelKit::group(this, "GroupBox1", "ReadLabel", QStringLiteral("Odczyt"));
    ToolBtnLoadFile =
        button(read, "ToolBtnLoadFile", QStringLiteral("Ładuj z pliku"),
               QStringLiteral("Wczytuje nastawy QEL ORV z pliku na dysku do arkusza nastaw"), "load-file");
    ToolBtnLoadChip =
        button(read, "ToolBtnLoadChip", QStringLiteral("Ładuj z odbiornika"),
               QStringLiteral("Wczytuje nastawy QEL ORV z pamięci EEPROM do arkusza nastaw"), "load-chip");
    // No receiver is assumed at the start; DeviceControls later switches the loadChip action, not
    // this button.
    ToolBtnLoadChip->setEnabled(false);

    QGroupBox* write = PanelKit::group(this, "GroupBox2", "WriteLabel", QStringLiteral("Zapis"));
    ToolBtnSaveFile =
        button(write, "ToolBtnSaveFile", QStringLiteral("Zapisz do pliku"),
               QStringLiteral("Zapisuje widoczny arkusz nastaw QEL ORV do pliku na dysku"), "save-file");
    ToolBtnSaveChip =
        button(write, "ToolBtnSaveChip", QStringLiteral("Zapisz do odbiornika"),
               QStringLiteral("Zapisuje widoczny arkusz nastaw QEL ORV w pamięci EEPROM"), "save-chip");
    // As with loading from the receiver: DeviceControls switches the saveChip action.
    ToolBtnSaveChip->setEnabled(false);
    // A toggle and not a command: it has a lasting state, which DeviceControls sets from the
    // autosave option.
    ToolBtnAutosave = Toggle::make(write, "ToolBtnAutosave", QStringLiteral("Autozapis do odbiornika"), 1);
    ToolBtnAutosave->setIcon(AppIcon::picture("autosave"));
    PanelKit::add(write, ToolBtnAutosave);

    QGroupBox* others = PanelKit::group(this, "GroupBox3", "LabelOthers", QStringLiteral("Pozostałe"));
    ToolBtnScan =
        button(others, "ToolBtnScan", QStringLiteral("Wyszukiwanie opisu do nastaw"),
               QStringLiteral("Odnajduje najbardziej dopasowane pliki z opisem do widocznego arkusza nastaw"),
               "scan");
    ToolButtonReduction = button(
        others, "ToolButtonReduction", QStringLiteral("Kompaktowanie"),
        QStringLiteral("Przesuwa wszystkie nastawy pilotów w widocznym arkuszu na początek"), "compact");
    ToolButtonKasuj = button(others, "ToolButtonKasuj", QStringLiteral("Wymazanie arkusza"),
                             QStringLiteral("Usuwa wszystkie wpisy z arkusza nastaw"), "erase");
    // Enabled by the commands bound to them.
    ToolButtonReduction->setEnabled(false);
    ToolButtonKasuj->setEnabled(false);

    // Each command is made from its button, so this has to follow the creation of all four. The
    // scan, compacting and erase buttons get no command here.
    loadFile = CommandButton::commandFor(ToolBtnLoadFile, "LoadFileCommand");
    loadChip = CommandButton::commandFor(ToolBtnLoadChip, "LoadChipCommand");
    saveFile = CommandButton::commandFor(ToolBtnSaveFile, "SaveFileCommand");
    saveChip = CommandButton::commandFor(ToolBtnSaveChip, "SaveChipCommand");

    PanelKit::add(this, read);
    PanelKit::add(this, write);
    PanelKit::add(this, others);
}
