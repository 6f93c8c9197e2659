/*
 * Lays out four framed labels, one of which stretches while the others get fixed widths computed
 * from the texts registered for them. Registered texts are kept, so a font change can measure them
 * again. Texts go in and out through setPanelText and panelText, which treat the stretching panel
 * separately because its label holds only a shortened text.
 */
#include "gui/widgets/MainStatusBar.h"

#include <QEvent>
#include <QLabel>

#include "core/language/Texts.h"
#include "core/sheet/SettingsSheet.h"
#include "gui/widgets/ElidedLabel.h"

namespace {

// Lower limits for the fixed panels; the 0 belongs to the stretching panel, which refit is not
// called for.
constexpr int DesignedWidths[4] = {230, 0, 60, 180};

} // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    // Panel 1 stretches, so the layout keeps it at the client width less the
    // three other panels whenever the window is resized.
    for (int i = 0; i < 4; ++i) {
        QLabel* label = nullptr;
        if (i == Activity)
            label = m_activity = new ElidedLabel(this);
        else
            label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // Permanent widgets stay visible while the status bar shows a temporary message.
        addPermanentWidget(label, i == Activity ? 1 : 0);
        m_panels[static_cast<std::size_t>(i)] = label;
    }
    fitTexts(Connection, {Texts::text(45)});
    fitTexts(ChangeState, {ChangeStatusText(false, false), ChangeStatusText(false, true),
                           ChangeStatusText(true, false), ChangeStatusText(true, true)});
    // No texts are registered for this panel, so only this call gives it its width.
    refit(Spare);
}

void MainStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel == Activity)
        m_activity->setFullText(text);
    else if (panel >= 0 && panel < 4)
        m_panels[std::size_t(panel)]->setText(text);
    else
        return;
    // Reached only for a valid panel number; others return above without a signal.
    Q_EMIT panelTextSet(panel, text);
}

QString MainStatusBar::panelText(int panel) const
{
    if (panel == Activity)
        return m_activity->fullText();
    return (panel >= 0 && panel < 4) ? m_panels[std::size_t(panel)]->text() : QString();
}

void MainStatusBar::clearPanels()
{
    for (int i = 0; i < 4; ++i)
        setPanelText(i, QString());
}

void MainStatusBar::fitTexts(int panel, const QStringList& texts)
{
    if (panel < 0 || panel >= 4 || panel == Activity)
        return;
    // Texts add up over calls, so a later call can widen a panel but not drop earlier texts.
    m_fixedTexts[std::size_t(panel)] += texts;
    refit(panel);
}

void MainStatusBar::refit(int panel)
{
    QLabel* label = m_panels[std::size_t(panel)];
    int widest = 0;
    for (const QString& text : m_fixedTexts[std::size_t(panel)])
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(text));
    // The frame and the label's own margin on both sides, the indent a framed
    // label keeps (half an "x"), and a little air.
    const QFontMetrics metrics = label->fontMetrics();
    const int chrome = 2 * label->frameWidth() + 2 * label->margin() + metrics.horizontalAdvance(u'x') +
                       metrics.averageCharWidth();
    // For the first panel, a widest text of 250 and chrome of 18 give 268 instead of 230; a text
    // of 100 leaves 230.
    label->setFixedWidth(qMax(DesignedWidths[panel], widest + chrome));
}

void MainStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        for (int i : {int(Connection), int(Spare), int(ChangeState)})
            refit(i);
}
