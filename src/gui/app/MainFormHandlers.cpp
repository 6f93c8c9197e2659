// The main window's event handlers: showing, closing, resizing, the
// application-wide handlers and the commands of the window itself.
#include "gui/app/MainForm.h"

#include "gui/app/LanguageCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>

#include "core/shell/SettingsKeys.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/DeviceControls.h"
#include "gui/app/FileCommands.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/app/StartupProbe.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/events/EventsCommands.h"
#include "gui/link/MiscPanel.h"
#include "gui/link/PortsPanel.h"
#include "gui/link/SecurityPanel.h"
#include "gui/options/OptionsForm.h"
#include "gui/remote/VirtualRemotePanel.h"
#include "gui/report/TRaportForm.h"
#include "gui/sheet/HistoryCommands.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/Hints.h"
#include "gui/widgets/MainStatusBar.h"

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow)
        FormShow();
}

void TMainForm::FormShow()
{
    if (!m_firstShow)
        return;
    m_firstShow = false;
    m_events->FormShow();
    // The language's menu item and file are the language subsystem's; the
    // name is kept and stored again at close.
    m_languageName = SettingsKeys::Language.read(m_settings);
    m_language->ApplyStartLanguage();
    SetDeviceControls(false);
    m_timerAutomat->start();
    StartupProbe::reportWhenPainted(this);
    // Loaded once the window is on the screen, so that a message about the
    // file shows over it rather than over an empty desktop.
    m_pendingFile = m_arguments.settingsFile;
}

void TMainForm::loadCommandLineFile()
{
    const QString path = m_pendingFile;
    m_pendingFile.clear();
    if (!path.isEmpty())
        m_files->LoadFile(path);
}

void TMainForm::TimerAutomatTimer()
{
    m_timerAutomat->stop();
    if (m_options.autoConnect())
        m_connectCommand->trigger();
}

void TMainForm::ToolBtnAutosaveClick()
{
    // The option follows the toggle; the store gets it in memory only.
    const bool on = Toggle::isDown(m_layout->dataOperations->ToolBtnAutosave);
    SettingsKeys::AutoSave.write(m_settings, on);
    m_options.setAutoSave(on);
}

void TMainForm::SetDeviceControls(bool on)
{
    m_deviceControls->SetDeviceControls(on);
}

void TMainForm::MenuOptionsClick()
{
    TOptionsForm* options = m_forms ? m_forms->optionsForm() : nullptr;
    if (!options)
        return;
    // The autosave toggle follows the options' changed signal.
    Dialogs::current().exec(options);
}

void TMainForm::MainMenuQuitClick()
{
    if (m_floating.remoteVisible())
        m_floating.remote->close();
    Toggle::setDown(m_layout->virtualRemote->ButtonRemoteShow, false);
    close();
}

void TMainForm::MainMenuAboutClick()
{
    if (TAboutForm* about = m_forms ? m_forms->form<TAboutForm>() : nullptr)
        Dialogs::current().exec(about);
}

void TMainForm::MainMenuPrintClick()
{
    if (TRaportForm* report = m_forms ? m_forms->form<TRaportForm>() : nullptr)
        Dialogs::current().exec(report);
}

void TMainForm::closeWithoutQuestions()
{
    m_closeWithoutQuestions = true;
    close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    m_historyCommands->commitRename();
    if (!m_closeWithoutQuestions && !m_close->FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Nothing started for the first showing may run after the close: the
    // connect at start would ask about a receiver over a closed window.
    m_timerAutomat->stop();
    m_pendingFile.clear();
    m_close->FormClose();
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangeLayout();
}

void TMainForm::PageControlChange(int index)
{
    if (index == MainLayout::SheetPageIndex)
        ArrangeLayout();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized)
        AppMinimize();
    else if (!isMinimized() && wasMinimized)
        AppRestore();
}

void TMainForm::AppMinimize()
{
    m_progressWasVisible = m_floating.progressVisible();
    if (m_floating.progress)
        m_floating.progress->hide();
}

void TMainForm::AppRestore()
{
    if (m_floating.progress)
        m_floating.progress->setVisible(m_progressWasVisible);
}

void TMainForm::AppHint(const QString& hint)
{
    m_status->setPanelText(MainStatusBar::Activity, Hints::longPart(hint));
}

void TMainForm::KeepRemoteOnTop()
{
    // Never over one of the program's own modal windows.
    if (m_floating.remoteVisible() && !QApplication::activeModalWidget())
        m_floating.remote->raise();
}

bool TMainForm::event(QEvent* event)
{
    // Hints go to status panel 1, not to a temporary status-bar message.
    if (event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (event->type() == QEvent::Paint && !m_pendingFile.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::loadCommandLineFile);
    return QMainWindow::event(event);
}
