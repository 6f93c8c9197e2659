#include "gui/sheet/SyncStateBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

#include "core/edit/SheetEdits.h"
#include "core/language/Texts.h"
#include "gui/widgets/ElidedLabel.h"

SyncStateBar::SyncStateBar(const SheetEdits& edits, QAction& write, QAction& read, QWidget* parent)
    : QFrame(parent), m_edits(edits)
{
    setObjectName(QStringLiteral("SyncBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, shade.color(QPalette::ToolTipBase));
    shade.setColor(QPalette::WindowText, shade.color(QPalette::ToolTipText));
    setPalette(shade);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 1, 1, 1);
    row->setSpacing(2);
    // One line that shows what fits, all of it as its tool tip; the status
    // bar's change state says the same.
    m_text = new ElidedLabel(this);
    m_text->setObjectName(QStringLiteral("SyncBarText"));
    row->addWidget(m_text, 1);
    m_write = makeButton("ButtonSyncWrite", nullptr);
    m_write->setEnabled(write.isEnabled());
    connect(&write, &QAction::changed, m_write, [this, &write] { m_write->setEnabled(write.isEnabled()); });
    connect(m_write, &QToolButton::clicked, &write, [this, &write] {
        if (!m_askBeforeWrite || m_askBeforeWrite())
            write.trigger();
    });
    m_read = makeButton("ButtonSyncRead", &read);
    m_compare = makeButton("ButtonSyncCompare", nullptr);
    row->addWidget(m_write);
    row->addWidget(m_read);
    row->addWidget(m_compare);

    refreshTexts();
    connect(&edits, &SheetEdits::syncStateChanged, this, &SyncStateBar::follow);
    follow(edits.syncState());
}

QToolButton* SyncStateBar::makeButton(const char* name, QAction* action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    followAction(button, action);
    return button;
}

void SyncStateBar::followAction(QToolButton* button, QAction* action)
{
    if (!action)
        return;
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

void SyncStateBar::setCompareAction(QAction* compare)
{
    if (m_compareAction)
        disconnect(m_compareAction, nullptr, m_compare, nullptr);
    disconnect(m_compare, &QToolButton::clicked, nullptr, nullptr);
    m_compareAction = compare;
    followAction(m_compare, compare);
    m_compare->setVisible(compare != nullptr);
}

void SyncStateBar::refreshTexts()
{
    const struct
    {
        QToolButton* button;
        int text;
    } buttons[] = {{m_write, 697}, {m_read, 698}, {m_compare, 699}};
    for (const auto& b : buttons) {
        b.button->setText(Texts::text(b.text));
        b.button->setAccessibleName(Texts::text(b.text));
    }
    follow(m_edits.syncState());
}

void SyncStateBar::follow(SyncState state)
{
    m_text->setFullText(SyncBarText(state));
    m_text->setAccessibleName(SyncBarText(state));
    m_compare->setVisible(m_compareAction != nullptr);
    setVisible(m_connected && state != SyncState::InStep);
}

void SyncStateBar::setConnected(bool connected)
{
    m_connected = connected;
    follow(m_edits.syncState());
}
