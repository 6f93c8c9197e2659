/*
 * Builds the program's windows from a table of class names and factory functions, and keeps the
 * pointers in a list that lookups search. createAll walks the table, and a factory may look up
 * windows registered before it, so the table's order is also a dependency order: the main window
 * comes first because the other factories use it. The language code finds windows by the class
 * names in the table, so those strings act as keys.
 */
#include "gui/app/FormRegistry.h"

#include "core/sheet/SheetBackup.h"
#include "gui/app/AppContext.h"
#include "gui/app/FileCommands.h"
#include "gui/app/MainForm.h"
#include "gui/app/MainMenus.h"
#include "gui/compare/TCompareForm.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/ChoiceForm.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/help/THelpForm.h"
#include "gui/link/TConnectingForm.h"
#include "gui/link/TFormPin.h"
#include "gui/link/TFormPinEdit.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/lists/TFindRemoteForm.h"
#include "gui/lists/TJournalForm.h"
#include "gui/options/OptionsForm.h"
#include "gui/remote/TRemoteForm.h"
#include "gui/remote/TVirtualRemoteConfigForm.h"
#include "gui/report/TRaportForm.h"
#include "gui/search/TFileBrowserForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanProgressForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/search/TScanSettingsForm.h"
#include "gui/sheet/TBackupsForm.h"
#include "gui/sheet/TEditChannelForm.h"
#include "gui/sheet/TEditRemoteForm.h"
#include "gui/sheet/TRemoteScanForm.h"

namespace {

// No parent is passed, since mainForm() still returns null here. setForms runs before createAll
// registers the window, so a lookup made during that call finds an empty registry.
QWidget* createMainForm(FormRegistry& forms)
{
    auto* main = new TMainForm(forms.context(), forms.arguments());
    main->setForms(&forms);
    return main;
}

QWidget* createOptionsForm(FormRegistry& forms)
{
    AppContext& context = forms.context();
    auto* options = new TOptionsForm(context.settings(), context.options(), forms.mainForm());
    options->setObjectName(QStringLiteral("OptionsForm"));
    return options;
}

QWidget* createAboutForm(FormRegistry& forms)
{
    auto* about = new TAboutForm(AboutDetails::fromSettings(forms.context().settings()), forms.mainForm());
    about->setObjectName(QStringLiteral("AboutForm"));
    return about;
}

QWidget* createConnectingForm(FormRegistry& forms)
{
    return new TConnectingForm(forms.context().session(), forms.mainForm());
}

QWidget* createEditRemoteForm(FormRegistry& forms)
{
    AppContext& context = forms.context();
    auto* editor = new TEditRemoteForm(context.document(), forms.mainForm());
    editor->setClock(context.clock());
    return editor;
}

// The learning prompts belong to the remote editor, created before them.
QWidget* createRemoteScanForm(FormRegistry& forms)
{
    auto* scan = new TRemoteScanForm(forms.mainForm());
    // The lookup succeeds because TEditRemoteForm stands earlier in startupOrder. Were it moved
    // after this entry, form() would return null and the editor would silently go without its scan
    // window.
    if (auto* editor = forms.form<TEditRemoteForm>())
        editor->setScanForm(scan);
    return scan;
}

// The folder list lives in the settings store.
QWidget* createFileBrowserForm(FormRegistry& forms)
{
    return new TFileBrowserForm(forms.context().settings(), forms.mainForm());
}

// A backup opens as the sheet the way "Ładuj z pliku" loads a file.
QWidget* createBackupsForm(FormRegistry& forms)
{
    TMainForm* main = forms.mainForm();
    // Fetched once and captured by value in the callback below, so the main window must already
    // have its file commands when this factory runs.
    FileCommands* files = main->fileCommands();
    auto* backups = new TBackupsForm(
        SheetBackup::defaultFolder(), [files](const QString& path) { return files->openFile(path); }, main);
    // With backups as the context object, Qt drops the connection when that window is deleted,
    // which happens before the main window goes.
    QObject::connect(main->menus()->MainMenuBackups, &QAction::triggered, backups,
                     &TBackupsForm::MainMenuBackupsClick);
    return backups;
}

QWidget* createCompareForm(FormRegistry& forms)
{
    AppContext& context = forms.context();
    return new TCompareForm(
        {.document = context.document(), .edits = context.edits(), .session = context.session()},
        forms.mainForm());
}

// Serves windows whose constructor needs nothing but the parent. The object name is separate from
// the lookup key: TReplaceForm is named "ReplaceForm", while window() finds it as "TReplaceForm".
template <typename T> QWidget* createChild(FormRegistry& forms, const char* name)
{
    auto* w = new T(forms.mainForm());
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

const std::vector<FormRegistry::Entry>& FormRegistry::startupOrder()
{
    // Built on the first call and reused. The class names are string literals, so the pointers
    // copied into m_forms stay valid.
    static const std::vector<Entry> order = {
        {"TMainForm", createMainForm},
        {"TOptionsForm", createOptionsForm},
        {"TAboutForm", createAboutForm},
        {"TConnectingForm", createConnectingForm},
        {"TEditChannelForm",
         [](FormRegistry& f) { return createChild<TEditChannelForm>(f, "EditChannelForm"); }},
        {"TEditRemoteForm", createEditRemoteForm},
        {"TFileBrowserForm", createFileBrowserForm},
        {"TFormPinEdit", [](FormRegistry& f) { return createChild<TFormPinEdit>(f, "FormPinEdit"); }},
        {"TFormPin", [](FormRegistry& f) { return createChild<TFormPin>(f, "FormPin"); }},
        {"TRemoteScanForm", createRemoteScanForm},
        {"TReplaceForm", [](FormRegistry& f) { return createChild<TReplaceForm>(f, "ReplaceForm"); }},
        {"TScanResultsForm",
         [](FormRegistry& f) { return createChild<TScanResultsForm>(f, "ScanResultsForm"); }},
        {"TScanSettingsForm",
         [](FormRegistry& f) { return createChild<TScanSettingsForm>(f, "ScanSettingsForm"); }},
        {"TScanProgressForm",
         [](FormRegistry& f) { return createChild<TScanProgressForm>(f, "ScanProgressForm"); }},
        {"TVirtualRemoteConfigForm",
         [](FormRegistry& f) -> QWidget* { return f.mainForm()->createRemoteConfigForm(); }},
        {"TLoadingProgressForm",
         [](FormRegistry& f) { return createChild<TLoadingProgressForm>(f, "LoadingProgressForm"); }},
        {"TMessageForm", [](FormRegistry& f) { return createChild<TMessageForm>(f, "MessageForm"); }},
        {"TChoiceForm", [](FormRegistry& f) { return createChild<TChoiceForm>(f, "ChoiceForm"); }},
        {"TRaportForm",
         [](FormRegistry& f) -> QWidget* { return new TRaportForm(f.context().document(), f.mainForm()); }},
        {"TRemoteForm", [](FormRegistry& f) -> QWidget* { return f.mainForm()->createRemoteForm(); }},
        {"TBackupsForm", createBackupsForm},
        {"TCsvImportForm", [](FormRegistry& f) { return createChild<TCsvImportForm>(f, "CsvImportForm"); }},
        {"TFindRemoteForm",
         [](FormRegistry& f) { return createChild<TFindRemoteForm>(f, "FindRemoteForm"); }},
        {"TJournalForm", [](FormRegistry& f) { return createChild<TJournalForm>(f, "JournalForm"); }},
        {"THelpForm", [](FormRegistry& f) -> QWidget* { return new THelpForm(f.mainForm()); }},
        {"TCompareForm", createCompareForm},
    };
    return order;
}

FormRegistry::FormRegistry(AppContext& context, StartupArguments arguments)
    : m_context(context), m_arguments(std::move(arguments))
{
}

// Deleting a child widget takes it off its parent's list, so the main window, deleted last, no
// longer holds it. In creation order the main window would delete its children first, and the loop
// would then delete them a second time.
FormRegistry::~FormRegistry()
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        delete it->second;
}

void FormRegistry::createAll()
{
    // A second call keeps the existing windows; duplicates would be out of reach, since form() and
    // window() stop at the first match.
    if (!m_forms.empty())
        return;
    for (const Entry& entry : startupOrder()) {
        // A window is registered only after its factory returns, so a factory cannot find its own
        // window through form(). FormCreate runs after registration and can.
        QWidget* w = entry.create(*this);
        m_forms.emplace_back(entry.className, w);
        // The options dialog's creation does its start-up work on the main window.
        if (auto* options = qobject_cast<TOptionsForm*>(w))
            options->FormCreate(*mainForm());
    }
    // Waits until the whole table is done, so the main window can now look up windows from the end
    // of the order too.
    if (TMainForm* main = mainForm())
        main->formsCreated();
}

TMainForm* FormRegistry::mainForm() const
{
    return form<TMainForm>();
}

TOptionsForm* FormRegistry::optionsForm() const
{
    return form<TOptionsForm>();
}

QStringList FormRegistry::created() const
{
    QStringList names;
    for (const auto& [name, widget] : m_forms)
        names << QLatin1String(name);
    return names;
}

QList<QWidget*> FormRegistry::windows() const
{
    QList<QWidget*> list;
    for (const auto& created : m_forms)
        list.append(created.second);
    return list;
}

// Compares the text of the names, not the pointers, so a name from another table matches. Null
// means that the name is unknown or its window is not created yet.
QWidget* FormRegistry::window(QLatin1String className) const
{
    for (const auto& created : m_forms)
        if (QLatin1String(created.first) == className)
            return created.second;
    return nullptr;
}
