// The language menu and what a language file changes in the windows: every
// text entry finds its control, a file's captions, hints and items reach the
// windows, a short file leaves the rest, English leaves no Polish text in
// them, and the choice survives a restart.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include "core/language/LanguageFile.h"
#include "core/language/LanguageTable.h"
#include "core/language/Texts.h"
#include "gui/app/CloseSequence.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/app/MainMenus.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/TLoadingProgressForm.h"
#include "gui/options/OptionsForm.h"
#include "gui/sheet/SheetPage.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/MainStatusBar.h"
#include "gui/widgets/RadioGroup.h"
#include "test_main_form_harness.h"

namespace {

// The built-in table as a file, with lines replaced: entry number -> text.
QByteArray languageFile(const QMap<int, QByteArray>& replaced, int lines = LanguageTable::Count)
{
    // A fresh LanguageFile holds the built-in texts, so lines that are not replaced keep their
    // default.
    LanguageFile builtIn;
    const QList<QByteArray> all = builtIn.toBytes().split('\n');
    QByteArray out;
    // Entry numbers start at 1 and list positions at 0, hence n - 1. Replacements numbered above
    // the line limit are left out along with their lines.
    for (int n = 1; n <= lines; ++n) {
        QByteArray line = all[n - 1];
        // The split at the line feed leaves the carriage return on the line. It is taken off here
        // because every line gets a full ending again below.
        if (line.endsWith('\r'))
            line.chop(1);
        if (replaced.contains(n))
            line = line.left(line.indexOf('|') + 1) + replaced[n];
        out += line + "\r\n";
    }
    return out;
}

// Gives the first entry that matches, or 0 when there is none; 0 is never an entry number, so
// callers can test for it. An empty control name stands for the window itself. The item index is
// not compared, so entries of kind Item need their own search.
int entryOf(const char* place, const char* control, EntryKind kind)
{
    for (const LanguageEntry& e : LanguageTable::entries())
        if (e.kind == kind && QLatin1String(e.place) == QLatin1String(place) &&
            QLatin1String(e.control) == QLatin1String(control))
            return e.number;
    return 0;
}

// Every text a window shows or says, keyed by where it is: captions, titles,
// hints, grey texts, screen-reader names, tabs, grid headers and the items of
// its menus.
QMap<QString, QString> shownTexts(const QList<QWidget*>& windows)
{
    QMap<QString, QString> texts;
    for (QWidget* window : windows) {
        const QString className = QLatin1String(window->metaObject()->className());
        QList<QObject*> objects = window->findChildren<QObject*>();
        // findChildren() returns only descendants, and the window's own title and hints are wanted
        // too.
        objects.prepend(window);
        for (QObject* o : objects) {
            auto* widget = qobject_cast<QWidget*>(o);
            auto* action = qobject_cast<QAction*>(o);
            // A dialog owned by this window is among its descendants but is listed on its own
            // turn. Menus are windows of their own as well, yet they are kept here, since they
            // belong to the window that owns them.
            if ((widget && widget->window() != window && !qobject_cast<QMenu*>(widget)) ||
                (action && action->associatedObjects().isEmpty()) || (!widget && !action) ||
                o->objectName().startsWith(QLatin1String("qt_")))
                continue; // another window's, never shown, or Qt's own
            // A key looks like "TMainForm.ButtonConnect caption". The space ends the object part,
            // which lets a caller cut the key there. Objects that share a class and name also
            // share a key, and the last one inserted stays.
            const QString at = className + u'.' + o->objectName() + u' ';
            auto add = [&](const QString& what, const QString& text) {
                if (!text.isEmpty())
                    texts.insert(at + what, text);
            };
            // An action is no widget, so the widget pointer is null here and the checks further
            // down must not be reached.
            if (action) {
                add(QStringLiteral("text"), action->text());
                add(QStringLiteral("hint"), action->toolTip() + u'|' + action->statusTip());
                continue;
            }
            // These checks are not exclusive: each one adds what its own class shows, and the
            // hints and screen-reader names follow for every widget.
            if (auto* b = qobject_cast<QAbstractButton*>(o))
                add(QStringLiteral("caption"), b->text());
            if (auto* l = qobject_cast<QLabel*>(o))
                add(QStringLiteral("caption"), l->text());
            if (auto* g = qobject_cast<QGroupBox*>(o))
                add(QStringLiteral("caption"), g->title());
            if (auto* m = qobject_cast<QMenu*>(o))
                add(QStringLiteral("caption"), m->title());
            if (auto* e = qobject_cast<QLineEdit*>(o))
                add(QStringLiteral("placeholder"), e->placeholderText());
            if (auto* t = qobject_cast<QTabWidget*>(o))
                for (int i = 0; i < t->count(); ++i)
                    add(QStringLiteral("tab %1").arg(i), t->tabText(i));
            // A header view without a model has no texts to ask for. The orientation picks the
            // column or the row headers.
            if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model())
                for (int i = 0; i < h->count(); ++i)
                    add(QStringLiteral("header %1").arg(i),
                        h->model()->headerData(i, h->orientation()).toString());
            if (widget->isWindow())
                add(QStringLiteral("title"), widget->windowTitle());
            // The two hints are joined with '|', so this entry is present even when both are
            // empty.
            add(QStringLiteral("hint"), widget->toolTip() + u'|' + widget->statusTip());
            add(QStringLiteral("name"), widget->accessibleName());
            add(QStringLiteral("description"), widget->accessibleDescription());
        }
    }
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot. They matter here because the
// current texts are shared by the whole process, and a language loaded in one test would otherwise
// reach the next.
class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyTextEntryFindsItsControl();
    void aFileChangesCaptionsHintsAndItems();
    void aShortFileLeavesTheRest();
    void theMenuListsEachNameOnceAndTheChoiceSurvivesARestart();
    void englishLeavesNoPolishText();
    void longerCaptionsWidenTheirWindows();

private:
    void writeLanguage(MainFormHarness& h, const QString& name, const QByteArray& bytes);
};

void TestLanguage::init()
{
    // Every test starts from the built-in texts.
    Texts::current() = LanguageFile();
}

// Runs even when a test stopped early at a failed check, so a half-finished test does not pass its
// language on.
void TestLanguage::cleanup()
{
    Texts::current() = LanguageFile();
}

// Puts the file where the program looks for languages in its settings folder. A failed check in
// here ends only this helper; the calling test goes on, although it is marked as failed. The file
// is flushed and closed when the function returns.
void TestLanguage::writeLanguage(MainFormHarness& h, const QString& name, const QByteArray& bytes)
{
    const QString folder = h.settingsFolder() + QStringLiteral("/languages");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".lng"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestLanguage::everyTextEntryFindsItsControl()
{
    MainFormHarness h;
    h.create();
    // The names come back as a list and are joined one per line, so a single run reports all the
    // controls that are missing.
    const QStringList missing = h.main->language()->missingTargets();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

void TestLanguage::aFileChangesCaptionsHintsAndItems()
{
    MainFormHarness h;
    h.create();
    const int caption = entryOf("TMainForm", "ToolBtnLoadFile", EntryKind::Caption);
    const int hint = entryOf("TMainForm", "ToolBtnLoadFile", EntryKind::Hint);
    const int window = entryOf("TOptionsForm", "", EntryKind::Caption);
    QVERIFY(caption && hint && window);
    // All items of a control share its place and name, so the entry is picked by its item index,
    // the same index that itemText() takes below.
    int item = 0;
    for (const LanguageEntry& e : LanguageTable::entries())
        if (e.kind == EntryKind::Item && QLatin1String(e.control) == QLatin1String("RadioGroupLogSound") &&
            e.item == 1)
            item = e.number;
    QVERIFY(item);
    const QString path = h.home.filePath(QStringLiteral("Test.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(languageFile({{caption, "Load file"},
                             {hint, "Loads a settings file"},
                             {window, "Options"},
                             {item, "PC speaker"},
                             {61, "Connect"}}));
    // The file must be closed before it is loaded, or part of the text could still sit in the
    // write buffer.
    file.close();

    QVERIFY(h.main->language()->LoadLanguageFile(path));
    // The pointer stays in use through all the loads below: a new language changes the existing
    // controls and does not create them again.
    auto* load = h.find<QPushButton>("ToolBtnLoadFile");
    QCOMPARE(load->text(), QStringLiteral("Load file"));
    // The shipped Polish file brings Polish back.
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/Polski.lng")));
    QCOMPARE(load->text(), QStringLiteral("Ładuj z pliku"));
    QVERIFY(h.main->language()->LoadLanguageFile(path));
    QCOMPARE(load->toolTip(), QStringLiteral("Loads a settings file"));
    // The screen-reader name has no replacement of its own in the file; it follows the caption.
    QCOMPARE(load->accessibleName(), QStringLiteral("Load file"));
    QCOMPARE(h.forms->optionsForm()->windowTitle(), QStringLiteral("Options"));
    auto* sound = h.forms->optionsForm()->findChild<RadioGroup*>(QStringLiteral("RadioGroupLogSound"));
    QCOMPARE(sound->itemText(1), QStringLiteral("PC speaker"));
    // What was copied out of the texts earlier follows: the connect button,
    // the grids' headers, and the status bar filled again by its owners.
    QCOMPARE(h.find<QPushButton>("ButtonConnect")->text(), QStringLiteral("Connect"));
    // Entries 30 and 45 are not among the replaced lines, so the expected text is read from the
    // current texts and not written out.
    QCOMPARE(h.main->ui()->sheetPage->StringGridRemote->model()->headerData(0, Qt::Horizontal).toString(),
             Texts::text(30));
    // After the change of language the activity panel must be empty, the connection panel must
    // show its text again, and the last panel must hold some text, whatever it says.
    QCOMPARE(h.main->status()->panelText(MainStatusBar::Activity), QString());
    QCOMPARE(h.main->status()->panelText(MainStatusBar::Connection), Texts::text(45));
    QVERIFY(!h.main->status()->panelText(MainStatusBar::ChangeState).isEmpty());
}

void TestLanguage::aShortFileLeavesTheRest()
{
    MainFormHarness h;
    h.create();
    auto* load = h.find<QPushButton>("ToolBtnLoadFile");
    // Taken before any file is loaded, so this is the built-in caption that the later checks
    // compare with.
    const QString before = load->text();
    // Only the messages, the first with a foreign format (its default stays).
    const QString path = h.home.filePath(QStringLiteral("Short.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes = languageFile({{51, "Unknown remote %i"}}, 176);
    // Takes the "\r\n" off the last line, so the file also shows that a last line without an
    // ending is accepted.
    bytes.chop(2); // no final line feed
    file.write(bytes);
    file.close();
    QVERIFY(h.main->language()->LoadLanguageFile(path));
    QCOMPARE(load->text(), before);
    // The replacement asked for %i where the default has %s. Finding %s shows that the line was
    // refused, while the load as a whole succeeded.
    QVERIFY(Texts::text(51).contains(QStringLiteral("%s")));
    // A file of the fixed list alone, as the translations made before the
    // added texts are, leaves those as they were.
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    // Opening for writing empties the earlier short file, so the same path now holds only the new
    // content.
    QFile fixed(path);
    QVERIFY(fixed.open(QIODevice::WriteOnly));
    fixed.write(languageFile({}, LanguageTable::FixedCount));
    fixed.close();
    QVERIFY(h.main->language()->LoadLanguageFile(path));
    // The fixed entries are back to the built-in text because the file carries them. The two texts
    // checked next lie beyond the fixed list, so they keep the English loaded just before.
    QCOMPARE(load->text(), before);
    QCOMPARE(h.main->menus()->MainMenuUpdate->text(), QStringLiteral("Check for updates"));
    QCOMPARE(h.find<QLabel>("LabelFindRemote")->text(), QStringLiteral("Find:"));
    // A file that cannot be read changes nothing and says nothing.
    QVERIFY(!h.main->language()->LoadLanguageFile(h.home.filePath(QStringLiteral("none.lng"))));
    // Covers the whole test: neither the refused line nor the missing file brought up a message.
    QVERIFY(h.dialogs.messages().isEmpty());
}

void TestLanguage::theMenuListsEachNameOnceAndTheChoiceSurvivesARestart()
{
    const int caption = entryOf("TMainForm", "ToolBtnLoadFile", EntryKind::Caption);
    {
        MainFormHarness h;
        // The settings have to be written before start(), which reads the language from them.
        h.writeConfig("[Interfejs]\r\nLanguage=Polski\r\n");
        writeLanguage(h, QStringLiteral("Testowy"), languageFile({{caption, "Load file"}}));
        // The name of a language is the file name without its final ".lng". Cut at the first dot
        // instead, "Angielski.old.lng" would appear as Angielski and "Testowy.old.lng" would clash
        // with Testowy.
        writeLanguage(h, QStringLiteral("Angielski.old"), languageFile({}));
        writeLanguage(h, QStringLiteral("Testowy.old"), languageFile({{caption, "Old load file"}}));
        h.start();
        h.main->language()->FillLanguageMenu();
        // Collected in menu order, so a position in this list is also the position of the action
        // in the menu.
        QStringList names;
        for (QAction* item : h.main->menus()->MainMenuLanguage->actions())
            names << item->text();
        QVERIFY(names.contains(QStringLiteral("Testowy")));
        // A dotted name is an item of its own and never stands in for another.
        QCOMPARE(names.count(QStringLiteral("Testowy.old")), 1);
        QCOMPARE(names.count(QStringLiteral("Angielski.old")), 1);
        QCOMPARE(names.count(QStringLiteral("Angielski")), 0);
        // Equal neighbours still count as sorted, so the counts above are what rule out
        // duplicates. The order is the plain QString comparison, not that of a locale.
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        QAction* test =
            h.main->menus()->MainMenuLanguage->actions().at(names.indexOf(QStringLiteral("Testowy")));
        test->trigger();
        QVERIFY(test->isChecked());
        QCOMPARE(h.main->LanguageName(), QStringLiteral("Testowy"));
        QCOMPARE(h.find<QPushButton>("ToolBtnLoadFile")->text(), QStringLiteral("Load file"));
        // The two files differ in one caption, so the button shows which of them was really
        // loaded.
        QAction* old =
            h.main->menus()->MainMenuLanguage->actions().at(names.indexOf(QStringLiteral("Testowy.old")));
        old->trigger();
        QCOMPARE(h.find<QPushButton>("ToolBtnLoadFile")->text(), QStringLiteral("Old load file"));
        // The action is used again after two changes of language, so choosing an item must not
        // rebuild the menu. This last choice is the one the restart has to find.
        test->trigger();
        QCOMPARE(h.find<QPushButton>("ToolBtnLoadFile")->text(), QStringLiteral("Load file"));
        QVERIFY(h.main->close());

        // The next start takes the stored choice.
        Texts::current() = LanguageFile();
        // With the forms and the context gone and the built-in texts back, nothing of the choice
        // is left in memory. The caption below can then come only from the stored setting and the
        // language file.
        h.forms.reset();
        h.context.reset();
        h.start();
        QCOMPARE(h.main->LanguageName(), QStringLiteral("Testowy"));
        // Looked up anew, since the earlier button was destroyed with its form.
        QCOMPARE(h.find<QPushButton>("ToolBtnLoadFile")->text(), QStringLiteral("Load file"));
    }
}

void TestLanguage::englishLeavesNoPolishText()
{
    MainFormHarness h;
    h.create();
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    // A text counts as Polish when it holds one of these marked letters.
    static const QRegularExpression polish(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    // Filled in from the current texts each time their window or menu opens.
    const QStringList filledWhenShown{
        QStringLiteral("TConnectingForm.LabelStatus"),
        QStringLiteral("TConnectingForm.ProgressBar"),
        QStringLiteral("TEditChannelForm.LabelChannel"),
        QStringLiteral("TEditRemoteForm.ButtonScanRemote"),
        QStringLiteral("TRemoteScanForm.LabelHint"),
        QStringLiteral("TScanProgressForm.LabelCount"),
        QStringLiteral("TMainForm.MenuRemoteEdit"),
        QStringLiteral("TMainForm.MenuRemoteDel"),
        // Its first line is checked below; the maker's address is data.
        QStringLiteral("TAboutForm.BrenikLabel"),
    };
    const QMap<QString, QString> shown = shownTexts(h.forms->windows());
    // Guards the search below, which would find nothing wrong if the walk through the windows had
    // come back nearly empty.
    QVERIFY(shown.size() > 300);
    QStringList found;
    // The key is cut at its first space, so "TAboutForm.BrenikLabel caption" is looked up as
    // "TAboutForm.BrenikLabel" and the exception covers every text of that control.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (it.value().contains(polish) && !filledWhenShown.contains(it.key().section(u' ', 0, 0)))
            found << it.key() + QStringLiteral(": ") + it.value();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));

    QVERIFY(h.find<QLabel>("BrenikLabel")->text().startsWith(QStringLiteral("Made by ")));
    QCOMPARE(h.main->menus()->MenuUndo->text(), QStringLiteral("Undo"));
    // The message box answers in the language too.
    auto* message = h.forms->form<TMessageForm>();
    // Prepare() sets up the buttons without opening the box, so no answer is needed. The
    // ampersands in the expected captions mark the shortcut letters.
    message->Prepare(QStringLiteral("?"), QStringLiteral("Corvald USB"), Mb::YesNoCancel);
    QStringList buttons;
    for (const char* name : {"Button1", "Button2", "Button3"})
        buttons << message->findChild<QPushButton*>(QLatin1String(name))->text();
    QCOMPARE(buttons,
             (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")}));
}

void TestLanguage::longerCaptionsWidenTheirWindows()
{
    MainFormHarness h;
    h.create();
    const int options = entryOf("TOptionsForm", "", EntryKind::Caption);
    QVERIFY(options);
    const QString path = h.home.filePath(QStringLiteral("Long.lng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Entries 27 and 28 are the captions of the progress window for reading and for writing; they
    // are made long enough to need more room than the window's content.
    file.write(languageFile({{options, "Options of the program, each of them kept for the next start"},
                             {27, "Reading all of the settings from the receiver"},
                             {28, "Writing all of the settings into the receiver"}}));
    file.close();
    QVERIFY(h.main->language()->LoadLanguageFile(path));

    QWidget* optionsForm = h.forms->optionsForm();
    // The width a title needs depends on the font and style in use, so the form is measured
    // against the helper's result and not against a fixed number.
    QVERIFY(optionsForm->width() >= TitleBarWidth(optionsForm));
    // The progress window's caption is chosen when a transfer shows it.
    auto* progress = h.forms->form<TLoadingProgressForm>();
    // The direction is set before show(), because the caption follows from it: Write takes entry
    // 28. The window must then be wide enough for the new caption, although it was created before
    // the language was loaded.
    progress->setTransfer(TLoadingProgressForm::Transfer::Write);
    progress->show();
    QCOMPARE(progress->windowTitle(), QStringLiteral("Writing all of the settings into the receiver"));
    QVERIFY(progress->width() >= TitleBarWidth(progress));
    progress->hide();
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
