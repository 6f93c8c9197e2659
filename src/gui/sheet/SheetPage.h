#pragma once

#include <QWidget>

class ChannelGridModel;
class QAction;
class QGroupBox;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class RemoteGridModel;
class SheetDocument;

// The tab "Arkusz nastaw QEL ORV": the remote grid with its tool bar and
// context menu above the channel grid with its own. The grids show the sheet
// read-only; editing, marking and the menu commands are wired by their own
// classes as they are built.
class SheetPage : public QWidget
{
    Q_OBJECT

public:
    explicit SheetPage(const SheetDocument& document, QWidget* parent = nullptr);

    QGroupBox* LabelRemotes = nullptr;
    QToolBar* ToolBarRemotes = nullptr;
    QToolButton* ToolButtonRemoteAdd = nullptr;
    QToolButton* ToolButtonRemoteEdit = nullptr;
    QToolButton* ToolButtonRemoteDel = nullptr;
    QTableView* StringGridRemote = nullptr;
    RemoteGridModel* remoteModel = nullptr;
    QMenu* PopupMenuRemote = nullptr;
    QAction* MenuCut = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuPaste = nullptr;
    QAction* MenuRemoteLoadEprom = nullptr;
    QAction* MenuRemoteSaveEprom = nullptr;

    QGroupBox* LabelChannels = nullptr;
    QToolBar* ToolBarChannels = nullptr;
    QToolButton* ToolButtonChannelEdit = nullptr;
    QTableView* StringGridChannels = nullptr;
    ChannelGridModel* channelModel = nullptr;
    QMenu* PopupMenuChannel = nullptr;

private:
    void buildRemotes(const SheetDocument& document);
    void buildChannels(const SheetDocument& document);
    void buildRemoteMenu();
};
