#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

// The four panels of "StatusBar": 0 connection state (230), 1 activity and
// hints (the rest of the width), 2 kept empty (60), 3 change state (180).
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

private:
    std::array<QLabel*, 4> m_panels{};
};
