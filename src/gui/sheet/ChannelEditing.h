#pragma once

#include <QObject>

#include <functional>

#include "core/edit/EditingContext.h"

class QAbstractButton;
class QAction;
class QTableView;
class AutosavePolicy;
class ReceiverSession;
class SheetDocument;
class SheetEdits;
class TEditChannelForm;

// Editing the channel grid's current channel: from the grid (double click,
// Enter), its context menu and its tool button. The edit goes into the
// sheet, the receiver image and the history, and under autosave to the
// receiver as a write of the settings block.
class ChannelEditing : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EditingContext editing;
        QTableView& channelGrid;
        QWidget& window;
        // The editor window, once the start-up windows exist.
        std::function<TEditChannelForm*()> editor;
    };

    explicit ChannelEditing(const Parts& parts);

    // The context menu's item and the tool button start the edit.
    void attach(QAction* menuItem, QAbstractButton* toolButton);

    void MenuChannelEditClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentChannel() const;

    Parts m_parts;
    QWidget* m_viewport = nullptr; // the channel grid's
};
