#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

#include "core/edit/SyncState.h"

class QAction;
class ElidedLabel;
class QToolButton;
class SheetEdits;

// The bar above the remote grid (beside the remotes' tool bar, so the grid
// keeps its room) while the sheet and the receiver are not in step, with a
// connected receiver: a sentence that says so (autosave waits meanwhile) and the three
// ways back: write the sheet to the receiver (its command asks the usual
// question first), read the receiver, compare the two. Hidden while they
// are in step. Each button stands for its command's QAction and is enabled
// with it; without a compare command its button stays hidden.
class SyncStateBar : public QFrame
{
    Q_OBJECT

public:
    SyncStateBar(const SheetEdits& edits, QAction& write, QAction& read, QWidget* parent = nullptr);

    // Whether a receiver is connected (the bar shows only then).
    void setConnected(bool connected);

    void setCompareAction(QAction* compare);
    // Asked before the write replaces what the receiver holds; false stops.
    // Unset: the write command runs at once.
    void setAskBeforeWrite(std::function<bool()> ask) { m_askBeforeWrite = std::move(ask); }
    // The texts again, in the language chosen.
    void refreshTexts();

    ElidedLabel* text() const { return m_text; }
    QToolButton* writeButton() const { return m_write; }
    QToolButton* readButton() const { return m_read; }
    QToolButton* compareButton() const { return m_compare; }

private:
    void follow(SyncState state);
    QToolButton* makeButton(const char* name, QAction* action);
    void followAction(QToolButton* button, QAction* action);

    const SheetEdits& m_edits;
    std::function<bool()> m_askBeforeWrite;
    bool m_connected = false;
    QPointer<QAction> m_compareAction;
    ElidedLabel* m_text = nullptr;
    QToolButton* m_write = nullptr;
    QToolButton* m_read = nullptr;
    QToolButton* m_compare = nullptr;
};
