#pragma once

#include <QStatusBar>
#include <QStringList>

#include <array>

class ElidedLabel;
class QLabel;

// The four panels of "StatusBar": 0 connection state (230), 1 activity and
// hints (the rest of the width), 2 kept empty (60), 3 change state (180).
// The designed widths are where the panels start: panels 0 and 3 widen to
// their longest fixed text; panel 1 shows what fits of its text, the whole
// of it as a tool tip.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    enum Panel
    {
        Connection = 0,
        Activity = 1,
        Spare = 2,
        ChangeState = 3
    };

    explicit MainStatusBar(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QLabel* panel(int panel) const { return m_panels[std::size_t(panel)]; }
    void clearPanels();

    // Texts a fixed-width panel must show whole (e.g. every connection state).
    void fitTexts(int panel, const QStringList& texts);

Q_SIGNALS:
    // A panel was given a text (also the same text again), so a watcher sees
    // every text however briefly it shows.
    void panelTextSet(int panel, const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refit(int panel);

    std::array<QLabel*, 4> m_panels{};
    ElidedLabel* m_activity = nullptr;
    std::array<QStringList, 4> m_fixedTexts;
};
