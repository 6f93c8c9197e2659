#include "gui/app/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>

#include "core/link/ImageSheetCopy.h"
#include "gui/app/AppIcon.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/FileCommands.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/Hints.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/MainToolBar.h"
#include "gui/app/MainTray.h"
#include "gui/app/WindowPlacement.h"
#include "gui/events/EventsPage.h"
#include "gui/link/PortList.h"
#include "gui/link/PortPrefetch.h"
#include "gui/link/PortsPanel.h"
#include "gui/options/OptionsForm.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/SheetPage.h"
#include "platform/serial/ProgrammerDiscovery.h"
#include "platform/serial/QtSerialPort.h"

namespace {

const QSize DesignedClientSize(791, 704);
const QSize MinimumSize(500, 420);

} // namespace

TMainForm::TMainForm(const StartupArguments& arguments, const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments), m_link(QtSerialPort::factory())
{
    setObjectName(QStringLiteral("MainForm"));
    FormCreate(settingsPath);
}

TMainForm::~TMainForm()
{
    // FormDestroy: the store is not written again; the link closes its port
    // when it is destroyed with the window.
    m_timerQel->stop();
    m_timerAutomat->stop();
    m_timerLogFlash->stop();
    m_discovery->stop();
}

TOptionsForm* TMainForm::optionsForm() const
{
    return m_forms ? m_forms->optionsForm() : nullptr;
}

void TMainForm::FormCreate(const QString& settingsPath)
{
    // The system's port list takes long to read: it is read meanwhile.
    PortPrefetch prefetch;
    setWindowIcon(AppIcon::icon());
    setMinimumSize(MinimumSize);
    QSize size = DesignedClientSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(40, 80));
    resize(size.expandedTo(MinimumSize));

    m_virtualRemote = VirtualRemoteConfig(); // no button pressed
    m_languageNames.clear();

    // The settings store: <application data>/Brenik System/Corvald/config.txt.
    // The application-data folder itself is made if missing; the two levels
    // below it are made when the store is first written.
    const QString appData = SettingsFile::applicationDataFolder();
    QDir().mkpath(QFileInfo(QFileInfo(appData).path()).path());
    m_settings.setPath(settingsPath.isEmpty() ? SettingsFile::defaultPath() : settingsPath);
    m_settings.load();

    m_menus = new MainMenus(this);
    m_toolBar = new MainToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    m_layout = new MainLayout(m_sheet, this);
    setCentralWidget(m_layout);
    createTimers();

    m_files = new FileCommands(*this);
    m_files->readFolders();
    m_close = new CloseSequence(*this);
    m_placement = std::make_unique<WindowPlacement>(*this, *m_layout->PageControl, m_settings);
    m_help = new HelpCommands(*this);
    m_tray = new MainTray(*this);

    Toggle::setDown(m_layout->eventsPage->ButtonZdarzeniaArchiwalne,
                    m_settings.ReadYesNo(QStringLiteral("Automatyzacja"),
                                         QStringLiteral("PokazZdarzeniaArchiwalne"), true));

    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // Device notifications: the discovery re-reads the port list every second
    // and reports a change of it.
    m_discovery = new ProgrammerDiscovery(this);
    m_discovery->setExplicitPorts(m_arguments.ports);
    m_discovery->setLister(prefetch.lister(m_arguments.ports));
    m_ports = new PortList(m_layout->ports->ComboBoxPorts, m_layout->ports->ButtonConnect, m_link,
                           *m_discovery, this);
    m_discovery->start();

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            KeepRemoteOnTop();
    });

    ClosePending = false;
    m_sheet.SavedToDisk = true;
    m_sheet.SavedToReceiver = true;
    m_connectedPort.clear();

    m_status->setPanelText(MainStatusBar::Connection, QStringLiteral("Wybierz port i połącz się"));
    m_sheet.CurrentFileName.clear();
    UpdateTitle(QString());
    ClearSheet(m_sheet, m_link, true, true);
    RefreshChangeStatus();

    RefreshPorts();
    UpdatePortPresent();

    m_menus->MainMenuUpdate->setEnabled(!m_help->server().isEmpty());
    wireHandlers();
}

void TMainForm::createTimers()
{
    auto timer = [this](const char* name, int ms, bool singleShot) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        t->setSingleShot(singleShot);
        return t;
    };
    m_timerQel = timer("TimerQel", 333, false);
    m_timerLogFlash = timer("TimerLogFlash", 500, false);
    m_timerAutomat = timer("TimerAutomat", 1, true);
}

void TMainForm::wireHandlers()
{
    connect(m_timerAutomat, &QTimer::timeout, this, &TMainForm::TimerAutomatTimer);
    connect(m_discovery, &ProgrammerDiscovery::devicesChanged, this, [this] {
        RefreshPorts();
        UpdatePortPresent();
    });
    connect(m_layout->PageControl, &QTabWidget::currentChanged, this, &TMainForm::PageControlChange);

    MainMenus* m = m_menus;
    connect(m->MenuOptions, &QAction::triggered, this, &TMainForm::MenuOptionsClick);
    connect(m->MainMenuQuit, &QAction::triggered, this, &TMainForm::MainMenuQuitClick);
    connect(m->MainMenuAbout, &QAction::triggered, this, &TMainForm::MainMenuAboutClick);
    connect(m->MainMenuHelpSoft, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpSoftClick);
    connect(m->MainMenuHelpReciever, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpRecieverClick);
    connect(m->MainMenuHelpRecieverSorrel, &QAction::triggered, m_help,
            &HelpCommands::MainMenuHelpRecieverSorrelClick);
    connect(m->MainMenuHelpInterface, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpInterfaceClick);
    connect(m->MainMenuHelpClone, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpCloneClick);
    connect(m->MainMenuUpdate, &QAction::triggered, m_help, &HelpCommands::MainMenuUpdateClick);

    DataOperationsPanel* d = m_layout->dataOperations;
    connect(d->ToolBtnSaveFile, &QPushButton::clicked, m_files, &FileCommands::ToolBtnSaveFileClick);
    connect(d->ToolBtnLoadFile, &QPushButton::clicked, m_files, &FileCommands::ToolBtnLoadFileClick);
    connect(d->ToolBtnSaveChip, &QPushButton::clicked, this, &TMainForm::ToolBtnSaveChipClick);
    connect(d->ToolBtnAutosave, &QPushButton::clicked, this, &TMainForm::ToolBtnAutosaveClick);
    connect(m_layout->ports->ButtonConnect, &QPushButton::clicked, this, &TMainForm::ButtonConnectClick);
}

void TMainForm::UpdateTitle(const QString& fileName)
{
    if (fileName.isEmpty()) {
        setWindowTitle(programName());
        return;
    }
    // The name without its folder: the text after the last separator.
    qsizetype cut = -1;
    for (QChar separator : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
        cut = qMax(cut, fileName.lastIndexOf(separator));
    setWindowTitle(QStringLiteral("%1 [%2]").arg(programName(), fileName.mid(cut + 1)));
}

bool TMainForm::AskSaveChanges()
{
    return m_close->AskSaveChanges();
}

void TMainForm::ArrangeLayout()
{
    // Status panel 1 takes the rest of the width through the status bar's layout.
    m_layout->identifier->arrange();
}

void TMainForm::RefreshPorts()
{
    m_ports->RefreshPorts(m_connectedPort);
}

void TMainForm::UpdatePortPresent()
{
    m_ports->UpdatePortPresent(m_connectedPort);
}

void TMainForm::setConnectedPort(const QString& port)
{
    m_connectedPort = port;
    m_discovery->setConnectedPort(port);
}

void TMainForm::OpenManual(const QString& topic, bool perLanguage)
{
    m_help->OpenManual(topic, perLanguage);
}

void TMainForm::RefreshChangeStatus()
{
    m_status->setPanelText(MainStatusBar::ChangeState,
                           ChangeStatusText(m_sheet.SavedToDisk, m_sheet.SavedToReceiver));
}

void TMainForm::repaintGrids()
{
    m_layout->sheetPage->repaintGrids();
}

bool TMainForm::AutosaveApplies() const
{
    const TOptionsForm* options = optionsForm();
    return options && options->AutoSave() && !m_connectedPort.isEmpty();
}

void TMainForm::applyPlacement(const Placement& placement)
{
    m_placement->apply(placement);
}

void TMainForm::applyVirtualRemote(const QString& name, const std::array<quint16, 4>& masks)
{
    m_virtualRemote.name = name;
    for (std::size_t i = 0; i < 4; ++i)
        m_virtualRemote.masks[i] = masks[i];
    m_virtualRemote.pressedButton = -1;
}

void TMainForm::LoadDefaultSettingsFile()
{
    if (const TOptionsForm* options = optionsForm())
        m_files->LoadDefaultSettingsFile(options->DefaultSettingsFile());
}
