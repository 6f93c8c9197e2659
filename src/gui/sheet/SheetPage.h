#pragma once

#include <QWidget>

class ChannelGridModel;
class QAction;
class QHBoxLayout;
class QGroupBox;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class RemoteFindBar;
class RemoteGridDelegate;
class RemoteGridModel;
class SheetDocument;

// The tab "Arkusz nastaw QEL ORV": the remote grid with its tool bar, its
// find bar (Ctrl+F) and its context menu above the channel grid with its own.
// The grids show the sheet read-only; marking, editing and the menu commands
// are wired by their own classes.
class SheetPage : public QWidget
{
    Q_OBJECT

public:
    explicit SheetPage(const SheetDocument& document, QWidget* parent = nullptr);
    // A bar above the remote grid, right of the remotes' tool bar.
    void addBesideRemoteTools(QWidget* bar);

    QGroupBox* LabelRemotes = nullptr;
    QToolBar* ToolBarRemotes = nullptr;
    QToolButton* ToolButtonRemoteAdd = nullptr;
    QToolButton* ToolButtonRemoteEdit = nullptr;
    QToolButton* ToolButtonRemoteDel = nullptr;
    QTableView* StringGridRemote = nullptr;
    RemoteGridModel* remoteModel = nullptr;
    RemoteGridDelegate* remoteDelegate = nullptr;
    RemoteFindBar* findBar = nullptr;
    QAction* findCommand = nullptr; // Ctrl+F while the page shows
    QMenu* PopupMenuRemote = nullptr;
    QAction* MenuMark = nullptr;
    QAction* MenuUnmark = nullptr;
    QAction* MenuMarkAll = nullptr;
    QAction* MenuUnmarkAll = nullptr;
    QAction* MenuSwapMArked = nullptr;
    QAction* MenuSwapItems = nullptr;
    QAction* MenuCut = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuPaste = nullptr;
    QAction* MenuRemoteAdd = nullptr;
    QAction* MenuRemoteEdit = nullptr;
    QAction* MenuRemoteDel = nullptr;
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

    QHBoxLayout* m_remoteToolsRow = nullptr;
};
