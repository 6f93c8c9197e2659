#pragma once

#include <QWidget>

class ChannelGridModel;
class QGroupBox;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class RemoteGridModel;
class SettingsSheet;

// The tab "Arkusz nastaw QEL ORV": the remote grid with its tool bar and
// context menu above the channel grid with its own. The grids show the sheet
// read-only; editing, marking and the menu commands are wired by their own
// classes as they are built.
class SheetPage : public QWidget
{
    Q_OBJECT

public:
    explicit SheetPage(const SettingsSheet& sheet, QWidget* parent = nullptr);

    // Both grids read the sheet again.
    void repaintGrids();

    QGroupBox* LabelRemotes = nullptr;
    QToolBar* ToolBarRemotes = nullptr;
    QToolButton* ToolButtonRemoteAdd = nullptr;
    QToolButton* ToolButtonRemoteEdit = nullptr;
    QToolButton* ToolButtonRemoteDel = nullptr;
    QTableView* StringGridRemote = nullptr;
    RemoteGridModel* remoteModel = nullptr;
    QMenu* PopupMenuRemote = nullptr;

    QGroupBox* LabelChannels = nullptr;
    QToolBar* ToolBarChannels = nullptr;
    QToolButton* ToolButtonChannelEdit = nullptr;
    QTableView* StringGridChannels = nullptr;
    ChannelGridModel* channelModel = nullptr;
    QMenu* PopupMenuChannel = nullptr;

private:
    void buildRemotes(const SettingsSheet& sheet);
    void buildChannels(const SettingsSheet& sheet);
    void buildRemoteMenu();
};
