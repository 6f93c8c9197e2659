/*
 * Builds the main window, creates the parts that do its work and connects them to each other and
 * to the application context. FormCreate sets the order: menus, tool bar, status bar and layout
 * first, then timers, discovery and subsystems, then the document's signals, and the commands
 * last. After that, changes of the document, the session and the port list come in as signals and
 * end in the title, the status panels and the port controls. The subsystems share the document,
 * edits, settings and session by reference, so the destructor stops the timers and empties the
 * callbacks before the window's members go.
 */
#include "gui/app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <utility>

#include "core/edit/SyncState.h"
#include "core/language/Texts.h"
#include "core/shell/SettingsKeys.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/DataOperationsPanel.h"
#include "gui/app/DeviceControls.h"
#include "gui/app/FileCommands.h"
#include "gui/app/FormRegistry.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/ListTools.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/app/MainToolBar.h"
#include "gui/app/MainTray.h"
#include "gui/app/UnsavedChangesGuard.h"
#include "gui/app/WindowPlacement.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/events/EventsPage.h"
#include "gui/link/PortList.h"
#include "gui/link/PortPrefetch.h"
#include "gui/link/PortsPanel.h"
#include "gui/options/OptionsForm.h"
#include "gui/remote/VirtualRemoteButtons.h"
#include "gui/sheet/EditMenuState.h"
#include "gui/sheet/IdentifierPanel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/ProgramName.h"
#include "platform/serial/ProgrammerDiscovery.h"

namespace {

// The first is the size the window asks for when it opens, the second a floor for its minimum
// size; FormCreate may raise both to fit the contents.
const QSize DesignedClientSize(791, 704);
const QSize MinimumSize(500, 420);

} // namespace

// The references into the context are bound before the body runs, because FormCreate uses nearly
// all of them at once.
TMainForm::TMainForm(AppContext& context, const StartupArguments& arguments, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_arguments(arguments), m_document(context.document()),
      m_edits(context.edits()), m_options(context.options()), m_settings(context.settings()),
      m_session(context.session()), m_autosave(context.autosave())
{
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

TMainForm::~TMainForm()
{
    // FormDestroy: the store is not written again; the link closes its port
    // with the window. The context outlives the window: nothing of it may
    // call back into the window's parts any more.
    m_timerQel->stop();
    m_timerAutomat->stop();
    m_timerLogFlash->stop();
    m_discovery->stop();
    // The timers and the discovery are stopped by now, so they start nothing new while the session
    // closes. The empty functions set next replace the callbacks held by the session and the
    // autosave policy, both of which live on.
    m_session.close();
    m_session.setWakeNotify({});
    m_autosave.setAsk({});
    m_autosave.setWholeWrite({});
    // The grid's last focus change comes while QWidget takes the window down,
    // after this window's members are gone: nothing may answer it from here.
    delete m_editMenuState;
    m_editMenuState = nullptr;
}

void TMainForm::FormCreate()
{
    // The system's port list takes long to read: it is read meanwhile.
    PortPrefetch prefetch;
    setWindowIcon(AppIcon::icon());

    m_virtualRemote = VirtualRemoteConfig(); // no button pressed
    m_languageNames.clear();

    m_menus = new MainMenus(this);
    // The tool bar is built from the menus object, so the menus must exist first.
    m_toolBar = new MainToolBar(*m_menus, this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    m_layout = new MainLayout(m_document, this);
    setCentralWidget(m_layout);
    // The designed sizes are starting sizes: the contents may need more.
    const QSize least = MinimumSize.expandedTo(minimumSizeHint());
    // expandedTo takes the larger width and the larger height separately: a size hint of 620 by
    // 400 against 500 by 420 gives 620 by 420.
    setMinimumSize(least);
    const SheetPage* sheet = m_layout->sheetPage;
    resize(WindowPlacement::openingSize(*this, DesignedClientSize,
                                        {sheet->StringGridRemote, sheet->StringGridChannels})
               .expandedTo(least));
    createTimers();

    // Device notifications: the discovery re-reads the port list every second
    // and reports a change of it.
    m_discovery = new ProgrammerDiscovery(this);
    // The ports from the command line and the prefetched list are both handed over before start is
    // called further down.
    m_discovery->setExplicitPorts(m_arguments.ports);
    m_discovery->setLister(prefetch.lister(m_arguments.ports));
    createSubsystems();

    Toggle::setDown(m_layout->eventsPage->ButtonZdarzeniaArchiwalne,
                    SettingsKeys::ShowArchivedEvents.read(m_settings));

    // From here on a relative path is resolved against the program's own folder, not the folder it
    // was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_discovery->start();

    // When the user turns to another program, the floating remote window gets the chance to stay
    // above it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            KeepRemoteOnTop();
    });

    m_status->setPanelText(MainStatusBar::Connection, Texts::text(45));
    wireDocument();
    // The document starts empty and saved; what follows it shows that now.
    m_edits.resetToEmpty();
    // The document's signals are connected by now, so the reset already reaches the window. The
    // title and change status are still set by hand below, since a value that did not change may
    // send no signal.
    m_session.forgetReceiver();
    UpdateTitle(m_document.fileName());
    RefreshChangeStatus(m_document.savedToDisk(), m_document.savedToReceiver());

    // The discovery runs already, but its devicesChanged is connected only in wireCommands, so the
    // port list is filled here by a direct call.
    RefreshPorts();
    UpdatePortPresent();

    wireCommands();
}

void TMainForm::createTimers()
{
    // Makes a timer owned by the window and named for findChild. It is set up but not started.
    auto timer = [this](const char* name, int ms, bool singleShot) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        t->setSingleShot(singleShot);
        return t;
    };
    // The first two repeat, about three times and twice a second. The last fires once per start,
    // after one millisecond, so its work runs from the event loop and not inside the caller.
    m_timerQel = timer("TimerQel", 333, false);
    m_timerLogFlash = timer("TimerLogFlash", 500, false);
    m_timerAutomat = timer("TimerAutomat", 1, true);
}

void TMainForm::createSubsystems()
{
    // The order matters, because later parts take references to earlier ones: the file commands
    // need the guard, and the close sequence needs the guard, the placement and the tray. Moving
    // one of them up would dereference a null pointer.
    DataOperationsPanel* dataPanel = m_layout->dataOperations;
    // Connecting is an action of its own, so code can trigger it without the button; the button's
    // click is tied to it in wireCommands.
    m_connectCommand = new QAction(m_layout->ports->ButtonConnect->text(), this);
    m_connectCommand->setObjectName(QStringLiteral("ConnectCommand"));

    m_guard = std::make_unique<UnsavedChangesGuard>(m_document, m_edits, this, dataPanel->saveFile,
                                                    dataPanel->saveChip, m_floating);
    m_files = new FileCommands(m_document, m_edits, m_autosave, m_settings, *m_guard, this);
    m_files->readFolders();
    m_placement = std::make_unique<WindowPlacement>(*this, *m_layout->PageControl, m_settings);
    m_help = new HelpCommands(m_settings, m_languageName, this);
    m_tray = new MainTray(*this, m_floating);
    m_close = new CloseSequence({*this, m_session, *m_guard, *m_placement, m_settings, m_virtualRemote,
                                 m_languageName, m_floating, *m_tray});
    m_ports = new PortList(m_layout->ports->ComboBoxPorts, m_layout->ports->ButtonConnect, m_session,
                           *m_discovery, this);
    createReceiverCommands();
    createEditorCommands();
    createHistoryCommands();
    createGridCommands();
    createEvents();
    createRemoteControls();
    createSearch();
    createLanguage();
    // Plain local pointers let the lambda below capture just the two objects it uses. It asks
    // about unsaved changes first, and a refusal leaves the sheet as it is and loads nothing.
    UnsavedChangesGuard* guard = m_guard.get();
    FileCommands* files = m_files;
    m_lists = new ListTools({m_document, m_edits, m_autosave, m_settings, *this,
                             [guard, files](const QString& path) {
                                 if (guard->askBeforeReplacing(UnsavedChangesGuard::Replacing::FromFile))
                                     files->LoadFile(path);
                             }},
                            *m_menus, this);
    // The dispatcher is dereferenced here, so this must stay after the create calls above.
    m_lists->watchUnknownRemotes(*m_dispatcher, *m_status, *m_layout->eventsPage->StringGridLogs);
    // The write itself is done: the user is told once that the journal misses it.
    connect(&m_context.journalRecorder(), &JournalRecorder::appendFailed, this, [this](const QString& error) {
        // exchange returns the old flag and sets it: the first failure gets false and shows the
        // message, later ones get true and return. The flag is set before the box opens, so a
        // failure arriving meanwhile opens no second box.
        if (std::exchange(m_journalWarned, true))
            return;
        Dialogs::current().messageBox(
            this, Texts::format(689, qUtf8Printable(m_context.journal().path()), qUtf8Printable(error)),
            programName(), Mb::Ok | Mb::IconWarning);
    });
}

void TMainForm::wireDocument()
{
    connect(&m_document, &SheetDocument::fileNameChanged, this, &TMainForm::UpdateTitle);
    connect(&m_document, &SheetDocument::changeStateChanged, this, &TMainForm::RefreshChangeStatus);
    // The grids' models follow the sheet's rows; the administrative rows'
    // shading also follows the sheet's locks and the receiver's access.
    connect(&m_document, &SheetDocument::securityChanged, this, &TMainForm::repaintRemotes);
    // A change of the session's state can alter the receiver's access, so the rows are painted
    // again then too.
    connect(&m_session, &ReceiverSession::stateChanged, this, &TMainForm::repaintRemotes);

    // The identifier edit and the document follow each other.
    QLineEdit* identifier = m_layout->identifier->IdMemorySheetEdit;
    connect(identifier, &QLineEdit::textChanged, &m_edits, &SheetEdits::setIdentifier);
    // The comparison ends the circle of edit to document and back. It also spares the edit a
    // setText with its own text, which would move the cursor to the end while the user types in
    // the middle.
    connect(&m_document, &SheetDocument::identifierChanged, identifier, [identifier](const QString& text) {
        if (identifier->text() != text)
            identifier->setText(text);
    });
}

void TMainForm::wireCommands()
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
    connect(m->MainMenuPrintArkuszQEL, &QAction::triggered, this, &TMainForm::MainMenuPrintClick);
    connect(m->MainMenuHelpSoft, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpSoftClick);
    connect(m->MainMenuHelpReciever, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpRecieverClick);
    connect(m->MainMenuHelpRecieverSorrel, &QAction::triggered, m_help,
            &HelpCommands::MainMenuHelpRecieverSorrelClick);
    connect(m->MainMenuHelpInterface, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpInterfaceClick);
    connect(m->MainMenuHelpClone, &QAction::triggered, m_help, &HelpCommands::MainMenuHelpCloneClick);
    connect(m->MainMenuUpdate, &QAction::triggered, m_help, &HelpCommands::MainMenuUpdateClick);
    // This replaces three of the popup's actions, so it runs before the wire calls further down; a
    // connection made to a replaced action would be lost with it.
    shareEditCommands();

    DataOperationsPanel* d = m_layout->dataOperations;
    // The menu gets the data panel's own actions, so the two connections below serve both places.
    m_menus->addFileCommands(d->loadFile, d->saveFile);
    connect(d->saveFile, &QAction::triggered, m_files, &FileCommands::ToolBtnSaveFileClick);
    connect(d->loadFile, &QAction::triggered, m_files, &FileCommands::ToolBtnLoadFileClick);
    connect(d->ToolBtnAutosave, &QPushButton::clicked, this, &TMainForm::ToolBtnAutosaveClick);
    // The present option is handed over once here, because the changed signal tells only of later
    // changes.
    m_autosave.setAutosave(m_options.autoSave());
    connect(&m_options, &Options::changed, this, [this] {
        m_autosave.setAutosave(m_options.autoSave());
        Toggle::setDown(m_layout->dataOperations->ToolBtnAutosave, m_options.autoSave());
    });
    connect(m_layout->ports->ButtonConnect, &QPushButton::clicked, m_connectCommand, &QAction::trigger);
    wireReceiverCommands();
    wireEditorCommands();
    wireHistoryCommands();
    wireGridCommands();
    wireEvents();
    wireRemoteControls();
}

void TMainForm::shareEditCommands()
{
    // The grid's popup shows the Edit menu's own cut, copy and paste, so one
    // command is enabled in every place it shows.
    SheetPage* page = m_layout->sheetPage;
    // Each pair holds the address of the page's pointer, not just the action, so the loop can
    // point the page at the shared command.
    const std::pair<QAction**, QAction*> shared[] = {{&page->MenuCut, m_menus->MainMenuCut},
                                                     {&page->MenuCopy, m_menus->MainMenuCopy},
                                                     {&page->MenuPaste, m_menus->MainMenuPaste}};
    for (const auto& [own, command] : shared) {
        // The old action marks the position, so the shared one is inserted before it first and the
        // old one removed afterwards. Once deleted, its pointer is overwritten at once and never
        // left dangling.
        page->PopupMenuRemote->insertAction(*own, command);
        page->PopupMenuRemote->removeAction(*own);
        delete *own;
        *own = command;
    }
}

void TMainForm::UpdateTitle(const QString& fileName)
{
    if (fileName.isEmpty()) {
        setWindowTitle(programName());
        return;
    }
    // The name without its folder: the text after the last separator.
    qsizetype cut = -1;
    // The last of the three separators wins: in "C:\dane\a.txt" the backslash is at 7, the colon
    // at 1 and the slash is not found (-1), so cut is 7 and the name starts at 8. With no
    // separator cut stays -1 and the whole text is used.
    for (QChar separator : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
        cut = qMax(cut, fileName.lastIndexOf(separator));
    // Both values go into one arg call, so a percent sign in either is not taken for a
    // placeholder.
    setWindowTitle(QStringLiteral("%1 [%2]").arg(programName(), fileName.mid(cut + 1)));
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

// Keeps the window's copy of the port and the discovery's in step, so the port should be changed
// through here. An empty name means no connection.
void TMainForm::setConnectedPort(const QString& port)
{
    m_connectedPort = port;
    // Discovery watches whether it stays listed.
    m_discovery->setConnectedPort(port);
}

void TMainForm::RefreshChangeStatus(bool savedToDisk, bool savedToReceiver)
{
    // Without a receiver there is none to differ from: the saved-or-not text.
    const QString sync = m_session.isOpen() ? SyncStatusText(m_edits.syncState(), savedToDisk) : QString();
    // An empty sync text, whether from a closed session or from SyncStatusText itself, falls back
    // to the plain change text; only there does savedToReceiver count.
    m_status->setPanelText(MainStatusBar::ChangeState,
                           sync.isEmpty() ? ChangeStatusText(savedToDisk, savedToReceiver) : sync);
}

void TMainForm::setRemoteWindow(QWidget* window, QMenu* menu)
{
    // The same m_floating was handed to the guard, the tray and the close sequence in
    // createSubsystems, before this window was attached. The menu may be null.
    m_floating.remote = window;
    m_floating.remoteMenu = menu;
}

void TMainForm::applyPlacement(const Placement& placement)
{
    m_placement->apply(placement);
}

void TMainForm::applyVirtualRemote(const QString& name, const std::array<quint16, 4>& masks)
{
    m_virtualRemote.name = name;
    // Both arrays hold four masks, and they are copied one by one, so the caller's array need not
    // outlive the call.
    for (std::size_t i = 0; i < 4; ++i)
        m_virtualRemote.masks[i] = masks[i];
    // A button number belongs to the configuration just replaced, so it is reset to -1, no button.
    m_virtualRemote.pressedButton = -1;
}

void TMainForm::LoadDefaultSettingsFile()
{
    // The path comes from the options at the time of the call, so the options must be loaded
    // before this runs.
    m_files->LoadDefaultSettingsFile(m_options.defaultSettingsFile());
}
