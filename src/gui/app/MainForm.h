#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "core/link/Qel_Orv_Wr727Tx.h"
#include "core/sheet/SettingsSheet.h"
#include "core/shell/SettingsFile.h"
#include "gui/app/StartupArguments.h"
#include "gui/options/OptionsHost.h"
#include "gui/remote/VirtualRemoteConfig.h"

class CloseSequence;
class FileCommands;
class FormRegistry;
class HelpCommands;
class MainLayout;
class MainMenus;
class MainStatusBar;
class MainToolBar;
class MainTray;
class PortList;
class ProgrammerDiscovery;
class QTimer;
class TOptionsForm;
class WindowPlacement;

// The main window and the program's hub. It owns the sheet, the settings
// store and the receiver link, runs the start-up and shut-down sequences and
// carries every control; the work itself lives in the classes it owns (file
// commands, close sequence, placement, ports, help, tray), and the subsystems
// built later attach to the signals below.
class TMainForm : public QMainWindow, public OptionsHost
{
    Q_OBJECT

public:
    static QString programName() { return QStringLiteral("Corvald USB"); }

    // Runs FormCreate. The settings store is read from settingsPath (the
    // user's config.txt when empty).
    explicit TMainForm(const StartupArguments& arguments, const QString& settingsPath = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override; // FormDestroy

    // The other start-up forms, once they exist.
    void setForms(FormRegistry* forms) { m_forms = forms; }
    TOptionsForm* optionsForm() const;

    // --- Operations other parts call ---
    void UpdateTitle(const QString& fileName);
    bool AskSaveChanges();
    void ArrangeLayout();
    void RefreshPorts();
    void UpdatePortPresent();
    void OpenManual(const QString& topic, bool perLanguage);
    void RefreshChangeStatus();
    void SetDeviceControls(bool on);
    void repaintGrids();
    bool AutosaveApplies() const;
    // The port the link is open on; empty = none.
    const QString& ConnectedPort() const { return m_connectedPort; }
    void setConnectedPort(const QString& port);

    bool ClosePending = false;

    // --- OptionsHost: what the options dialog's creation does to this window ---
    void applyPlacement(const Placement& placement) override;
    void applyVirtualRemote(const QString& name, const std::array<quint16, 4>& masks) override;
    void LoadDefaultSettingsFile() override;

    // --- Handlers ---
    void FormShow();
    void TimerAutomatTimer();
    void ButtonConnectClick();
    void ToolBtnSaveChipClick();
    void ToolBtnAutosaveClick();
    void MenuOptionsClick();
    void MainMenuQuitClick();
    void MainMenuAboutClick();
    void AppMinimize();
    void AppRestore();
    void AppHint(const QString& hint);
    void KeepRemoteOnTop();

    // --- State ---
    SettingsSheet& sheet() { return m_sheet; }
    SettingsFile& settings() { return m_settings; }
    Qel_Orv_Wr727Tx& link() { return m_link; }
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
    WindowPlacement* placement() const { return m_placement.get(); }
    MainTray* tray() const { return m_tray; }
    QTimer* TimerQel() const { return m_timerQel; }
    QTimer* TimerLogFlash() const { return m_timerLogFlash; }
    QTimer* TimerAutomat() const { return m_timerAutomat; }

    // Windows of later subsystems, attached when they are built: the
    // floating virtual remote and the whole-transfer progress window.
    void setRemoteWindow(QWidget* window) { m_remoteWindow = window; }
    QWidget* remoteWindow() const { return m_remoteWindow; }
    bool remoteWindowVisible() const { return m_remoteWindow && m_remoteWindow->isVisible(); }
    void setProgressWindow(QWidget* window) { m_progressWindow = window; }
    bool progressWindowVisible() const { return m_progressWindow && m_progressWindow->isVisible(); }

Q_SIGNALS:
    // "Połącz"/"Rozłącz" was clicked (or TimerAutomat acted as if): the
    // connection control answers it.
    void connectRequested();
    // "Zapisz do odbiornika" was asked for (its own button or a save question).
    void saveChipRequested();
    // The whole sheet is to be written to the receiver at once (autosave).
    void writeSheetRequested();
    // The link is to be disconnected before the program ends.
    void disconnectRequested();
    // A history step with a snapshot of the sheet ("Ładowanie arkusza z pliku" = 15).
    void historyStepRequested(int kind, const QString& description);
    // The first showing is about to read back archived events.
    void archivedEventsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate(const QString& settingsPath);
    void createTimers();
    void wireHandlers();
    void PageControlChange(int index);

    StartupArguments m_arguments;
    SettingsSheet m_sheet;
    SettingsFile m_settings;
    Qel_Orv_Wr727Tx m_link;
    VirtualRemoteConfig m_virtualRemote;
    QString m_connectedPort;
    QString m_languageName;
    QStringList m_languageNames;
    bool m_progressWasVisible = false;
    bool m_firstShow = true;

    FormRegistry* m_forms = nullptr;
    MainMenus* m_menus = nullptr;
    MainToolBar* m_toolBar = nullptr;
    MainStatusBar* m_status = nullptr;
    MainLayout* m_layout = nullptr;
    FileCommands* m_files = nullptr;
    CloseSequence* m_close = nullptr;
    std::unique_ptr<WindowPlacement> m_placement; // not a QObject: owned here
    HelpCommands* m_help = nullptr;
    PortList* m_ports = nullptr;
    MainTray* m_tray = nullptr;
    ProgrammerDiscovery* m_discovery = nullptr;
    QTimer* m_timerQel = nullptr;
    QTimer* m_timerLogFlash = nullptr;
    QTimer* m_timerAutomat = nullptr;
    QPointer<QWidget> m_remoteWindow;
    QPointer<QWidget> m_progressWindow;
};
