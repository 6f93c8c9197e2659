#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

// Who may use "Wytnij", "Kopiuj" and "Wklej": cut and copy while the remote
// grid has the focus, paste while it has the focus and the clipboard holds
// remotes; undo and redo as the history allows. The tool bar's buttons show
// these actions, so they follow. Looked at again whenever the grid gains or
// loses the focus (refresh() for every other occasion).
class EditMenuState : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget& grid;
        QAction& cut;
        QAction& copy;
        QAction& paste;
        QAction& undo;
        QAction& redo;
        // Unset: the clipboard holds nothing to paste.
        std::function<bool()> clipboardHoldsRemotes;
        // Unset: undo and redo are left as the history's menu sets them.
        std::function<bool()> canUndo;
        std::function<bool()> canRedo;
    };

    explicit EditMenuState(const Parts& parts, QObject* parent = nullptr);

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_parts;
    // The window's actions may go before the grid when the window is
    // destroyed, and the grid's last focus change still comes here.
    QPointer<QAction> m_cut;
    QPointer<QAction> m_copy;
    QPointer<QAction> m_paste;
    QPointer<QAction> m_undo;
    QPointer<QAction> m_redo;
};
