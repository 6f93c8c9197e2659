#include "gui/app/MainStatusBar.h"

#include <QLabel>

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    // Panel 1 stretches, so the layout keeps it at the client width less the
    // three fixed panels whenever the window is resized.
    constexpr int widths[4] = {230, 0, 60, 180};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0)
            label->setFixedWidth(widths[i]);
        else
            label->setSizePolicy(QSizePolicy::Ignored,
                                 QSizePolicy::Preferred); // long texts never widen the window
        addPermanentWidget(label, widths[i] > 0 ? 0 : 1);
        m_panels[std::size_t(i)] = label;
    }
}

void MainStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4)
        m_panels[std::size_t(panel)]->setText(text);
}

QString MainStatusBar::panelText(int panel) const
{
    return (panel >= 0 && panel < 4) ? m_panels[std::size_t(panel)]->text() : QString();
}

void MainStatusBar::clearPanels()
{
    for (QLabel* p : m_panels)
        p->clear();
}
