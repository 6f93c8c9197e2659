#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>

#include "gui/app/AppContext.h"
#include "gui/app/StartupArguments.h"
#include "gui/options/OptionsHost.h"
#include "gui/remote/VirtualRemoteConfig.h"
#include "gui/widgets/FloatingWindows.h"
#include "gui/widgets/ProgramName.h"

class ChannelEditing;
class ClipboardCommands;
class CompareCommands;
class CloseSequence;
class ConnectionControl;
class DeviceControls;
class EditMenuState;
class EventsCommands;
class FileCommands;
class FormRegistry;
class HelpCommands;
class HistoryCommands;
class LanguageCommands;
class ListTools;
class MainLayout;
class MainMenus;
class MainStatusBar;
class MainToolBar;
class MainTray;
class PortList;
class ProgrammerDiscovery;
class QAction;
class QTimer;
class ReceiverDispatcher;
class RemoteEditing;
class RemoteGridCommands;
class RemoteGridInput;
class SecurityCommands;
class SettingsSearch;
class SyncStateBar;
class TRemoteForm;
class TransferCommands;
class TVirtualRemoteConfigForm;
class UnsavedChangesGuard;
class VirtualRemoteButtons;
class WindowPlacement;

// The main window. It creates its views and the subsystems (file commands,
// close sequence, placement, ports, help, tray, the receiver and sheet
// commands), hands each only what it uses of the application context (the
// sheet document, the session, the settings store, the options) and of its
// views, and connects their slots to the commands; it serves nothing itself
// beyond the window's own events.
class TMainForm : public QMainWindow, public OptionsHost
{
    Q_OBJECT

public:
    static QString programName() { return ::programName(); }

    // Runs FormCreate on the context, which outlives the window.
    TMainForm(AppContext& context, const StartupArguments& arguments, QWidget* parent = nullptr);
    ~TMainForm() override; // FormDestroy

    // The other start-up forms, once they exist.
    void setForms(FormRegistry* forms) { m_forms = forms; }
    // Every start-up window exists: the receiver commands take theirs.
    void formsCreated();
    // The compare command (the Edit menu's "Porównaj…"), once the windows exist.
    CompareCommands* compareCommands() const { return m_compare; }

    // The title follows the document's file name.
    void UpdateTitle(const QString& fileName);
    void ArrangeLayout();
    void RefreshPorts();
    void UpdatePortPresent();
    void SetDeviceControls(bool on);
    // The port the link is open on; empty = none.
    const QString& ConnectedPort() const { return m_connectedPort; }
    void setConnectedPort(const QString& port);

    // --- OptionsHost: what the options dialog's creation does to this window ---
    void applyPlacement(const Placement& placement) override;
    void applyVirtualRemote(const QString& name, const std::array<quint16, 4>& masks) override;
    void LoadDefaultSettingsFile() override;

    // --- The window's own parts (the shared ones are the context's) ---
    ProgrammerDiscovery& discovery() const { return *m_discovery; }
    const StartupArguments& arguments() const { return m_arguments; }
    VirtualRemoteConfig& virtualRemote() { return m_virtualRemote; }
    const QString& LanguageName() const { return m_languageName; }
    bool firstShow() const { return m_firstShow; }

    MainLayout* ui() const { return m_layout; }
    MainMenus* menus() const { return m_menus; }
    MainToolBar* toolBar() const { return m_toolBar; }
    MainStatusBar* status() const { return m_status; }
    FileCommands* fileCommands() const { return m_files; }
    CloseSequence* closeSequence() const { return m_close; }
    MainTray* tray() const { return m_tray; }
    TransferCommands* transfers() const { return m_transfers; }
    // The bar above the remote grid while the sheet and the receiver are not in step.
    SyncStateBar* syncBar() const { return m_syncBar; }
    SettingsSearch* search() const { return m_search; }
    LanguageCommands* language() const { return m_language; }
    ReceiverDispatcher* dispatcher() const { return m_dispatcher; }
    RemoteEditing* remoteEditing() const { return m_remoteEditing; }
    ChannelEditing* channelEditing() const { return m_channelEditing; }
    RemoteGridInput* gridInput() const { return m_gridInput; }
    RemoteGridCommands* gridCommands() const { return m_gridCommands; }
    EventsCommands* events() const { return m_events; }
    ListTools* lists() const { return m_lists; }
    // "Połącz"/"Rozłącz": the connection control's command (TimerAutomat
    // triggers it as if the button were clicked).
    QAction* connectCommand() const { return m_connectCommand; }
    QTimer* TimerLogFlash() const { return m_timerLogFlash; }

    // Windows of later subsystems, attached when they are built: the
    // floating virtual remote (with its popup menu) and the progress window.
    void setRemoteWindow(QWidget* window, QMenu* menu = nullptr);
    void setProgressWindow(QWidget* window) { m_floating.progress = window; }
    // The virtual remote: its buttons, and its two windows as the start-up creates them.
    VirtualRemoteButtons* virtualButtons() const { return m_virtualButtons.get(); }
    TVirtualRemoteConfigForm* createRemoteConfigForm();
    TRemoteForm* createRemoteForm();

    // --- Handlers ---
    void FormShow();
    void TimerAutomatTimer();
    void ToolBtnAutosaveClick();
    void MenuOptionsClick();
    void MainMenuQuitClick();
    // A close from outside the window (the session ends: SIGTERM, SIGHUP),
    // as the window manager's close but asking nothing: the settings are
    // written and a connected receiver signed off.
    void closeWithoutQuestions();
    void MainMenuAboutClick();
    void MainMenuPrintClick();
    void AppMinimize();
    void AppRestore();
    void AppHint(const QString& hint);
    void KeepRemoteOnTop();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void createTimers();
    void createSubsystems();
    void wireDocument();
    void wireCommands();
    void createReceiverCommands();
    void wireReceiverCommands();
    void createSearch();
    void createLanguage();
    void refreshLanguageTexts();
    void fitStatusTexts();
    void searchFormsCreated();
    void createEditorCommands();
    void wireEditorCommands();
    void createHistoryCommands();
    void wireHistoryCommands();
    void createGridCommands();
    void wireGridCommands();
    void createEvents();
    void wireEvents();
    void createRemoteControls();
    void wireRemoteControls();
    void repaintRemotes();
    void shareEditCommands();
    void PageControlChange(int index);
    void RefreshChangeStatus(bool savedToDisk, bool savedToReceiver);
    void loadCommandLineFile();

    AppContext& m_context;
    StartupArguments m_arguments;
    // The context's parts the window hands on.
    const SheetDocument& m_document;
    SheetEdits& m_edits;
    Options& m_options;
    SettingsFile& m_settings;
    ReceiverSession& m_session;
    AutosavePolicy& m_autosave;
    VirtualRemoteConfig m_virtualRemote;
    FloatingWindows m_floating;
    QString m_connectedPort; // the port the session was opened on; empty = none
    QString m_languageName;
    QStringList m_languageNames;
    bool m_progressWasVisible = false;
    bool m_firstShow = true;
    bool m_journalWarned = false;
    bool m_closeWithoutQuestions = false;
    // The command-line file waits for the window's first paint, so that its
    // messages show over the window.
    QString m_pendingFile;

    FormRegistry* m_forms = nullptr;
    MainMenus* m_menus = nullptr;
    MainToolBar* m_toolBar = nullptr;
    MainStatusBar* m_status = nullptr;
    MainLayout* m_layout = nullptr;
    std::unique_ptr<UnsavedChangesGuard> m_guard;
    std::unique_ptr<WindowPlacement> m_placement;
    FileCommands* m_files = nullptr;
    ListTools* m_lists = nullptr;
    CloseSequence* m_close = nullptr;
    HelpCommands* m_help = nullptr;
    PortList* m_ports = nullptr;
    MainTray* m_tray = nullptr;
    std::unique_ptr<DeviceControls> m_deviceControls;
    ConnectionControl* m_connection = nullptr;
    TransferCommands* m_transfers = nullptr;
    SyncStateBar* m_syncBar = nullptr;
    SecurityCommands* m_security = nullptr;
    SettingsSearch* m_search = nullptr;
    LanguageCommands* m_language = nullptr;
    ReceiverDispatcher* m_dispatcher = nullptr;
    RemoteEditing* m_remoteEditing = nullptr;
    ChannelEditing* m_channelEditing = nullptr;
    HistoryCommands* m_historyCommands = nullptr;
    ClipboardCommands* m_clipboardCommands = nullptr;
    CompareCommands* m_compare = nullptr;
    RemoteGridInput* m_gridInput = nullptr;
    RemoteGridCommands* m_gridCommands = nullptr;
    EditMenuState* m_editMenuState = nullptr;
    EventsCommands* m_events = nullptr;
    ProgrammerDiscovery* m_discovery = nullptr;
    QAction* m_connectCommand = nullptr;
    QTimer* m_timerQel = nullptr;
    QTimer* m_timerLogFlash = nullptr;
    QTimer* m_timerAutomat = nullptr;
    // Last, so it goes before the link it presses through.
    std::unique_ptr<VirtualRemoteButtons> m_virtualButtons;
};
