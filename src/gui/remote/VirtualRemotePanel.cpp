/*
 * Builds the virtual remote's panel in one pass of the constructor: the caption block, a row with
 * four numbered buttons and the toggle, then the settings button. The four buttons, the toggle and
 * the settings button start disabled and no signal is connected here, so enabling them and
 * reacting to them is left to the code that uses the panel's public pointers.
 */
#include "gui/remote/VirtualRemotePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/widgets/AppIcon.h"
#include "gui/widgets/PanelKit.h"

VirtualRemotePanel::VirtualRemotePanel(QWidget* parent) : QFrame(parent)
{
    PanelKit::initBlock(this, "PanelVirtualRemote", "LabelVirtualRemote", QStringLiteral("Wirtualny pilot"));
    // The label is found by the object name handed to initBlock(), so this has to come after that
    // call and use the same name.
    LabelVirtualRemote = findChild<QLabel*>(QStringLiteral("LabelVirtualRemote"));
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(3);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "ButtonRemote" + QByteArray::number(i + 1);
        // The ampersand makes the digit the accelerator: i = 0 gives ButtonRemote1 with the
        // caption "&1", which Alt+1 clicks.
        auto* b = Hints::named<QPushButton>(row, name.constData(), QStringLiteral("&%1").arg(i + 1));
        b->setProperty("Tag", i + 1);
        Hints::set(b, QStringLiteral("Uaktywnia przycisk %1 wirtualnego pilota").arg(i + 1));
        b->setEnabled(false);
        PanelKit::narrow(b);
        rowLayout->addWidget(b);
        ButtonRemote[std::size_t(i)] = b;
    }
    ButtonRemoteShow = Toggle::make(row, "ButtonRemoteShow", QString(), 6);
    ButtonRemoteShow->setIcon(AppIcon::picture("remote"));
    // It has no caption: its hint names it.
    const QString showHint = QStringLiteral("Pokazuje wirtualnego pilota w osobnym oknie");
    Hints::set(ButtonRemoteShow, showHint);
    ButtonRemoteShow->setAccessibleName(showHint);
    ButtonRemoteShow->setEnabled(false);
    PanelKit::narrow(ButtonRemoteShow);
    rowLayout->addWidget(ButtonRemoteShow);
    PanelKit::add(this, row);

    RemoteSettingsButton =
        Hints::named<QPushButton>(this, "RemoteSettingsButton", QStringLiteral("Ustawienia"));
    Hints::set(RemoteSettingsButton,
               QStringLiteral("Umożliwia dopasowanie działania przycisków wirtualnego pilota"));
    RemoteSettingsButton->setEnabled(false);
    PanelKit::add(this, RemoteSettingsButton);
}
