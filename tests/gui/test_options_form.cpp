/*
 * Checks the options dialog on a settings store in a temporary home: the defaults it shows, how
 * its boxes affect one another, and what OK, Cancel and a failed write leave behind. A value lives
 * in three places, the store (m_settings), the dialog's widgets and the live Options, and the
 * tests compare them with one another. LoadOptions() goes from the store to the other two,
 * StoreOptions() goes back to the store and on to the file. FormCreate() is the start-up path,
 * which also passes the window's placement and the remote's settings to an OptionsHost.
 */
#include "core/shell/SettingsFile.h"
#include "gui/options/OptionsForm.h"
#include "gui/options/OptionsHost.h"
#include "gui/widgets/RadioGroup.h"
#include "support/OptionsFormFixture.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Takes the main window's place during FormCreate() and keeps what it was told. Placements are
// collected in a list, so a second call would be noticed, while the name and masks hold the latest
// call's values.
struct RecordingHost : OptionsHost
{
    void applyPlacement(const Placement& p) override { placements.append(p); }
    void applyVirtualRemote(const QString& n, const std::array<quint16, 4>& m) override
    {
        name = n;
        masks = m;
        ++remoteCalls;
    }
    void LoadDefaultSettingsFile() override { ++defaultLoads; }

    QList<Placement> placements;
    QString name;
    std::array<quint16, 4> masks{};
    int remoteCalls = 0;
    int defaultLoads = 0;
};

const QString kAutomation = QStringLiteral("Automatyzacja");

} // namespace

// QObject has to stay the first base, as moc requires. The fixture provides the form, the store,
// the temporary home and the lookups box(), edit() and child().
class TestOptionsForm : public QObject, private OptionsFormFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(setUpHome()); }
    // Runs before each test function. The tests count on it for a store without earlier values:
    // cancelWritesNothingAndRestores() expects no settings file although okStoresAndWritesFile()
    // wrote one before it.
    void init() { resetForm(); }
    void freshStoreShowsDefaults();
    void loggingBoxEnablesItsControls();
    void defaultFileWithoutNameIsRefused();
    void eepromAndDefaultFileExcludeEachOther();
    void eventCountTakesDigitsOnly();
    void okStoresAndWritesFile();
    void cancelWritesNothingAndRestores();
    void failedWriteIsReported();
    void formCreateActsOnMainWindow();
    void autosaveToggleReachesStoreOnly();
};

// Nothing has been stored, so what appears here are the built-in defaults, checked first in the
// widgets and then in the live options, which must agree.
void TestOptionsForm::freshStoreShowsDefaults()
{
    m_form->LoadOptions();
    for (const char* name : {"AutoConnectCB", "LoadEpromSettingsCB", "AfterEpromLoadOpenBrowseCB",
                             "CBAutoSave", "CheckBoxZapisywanieZdarzen"})
        QVERIFY2(box(name)->isChecked(), name);
    QVERIFY(!box("SettingsFileNameCB")->isChecked());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QCOMPARE(m_form->options().eventSound(), 1);
    QCOMPARE(edit("FileEventsLogEdit")->text(),
             SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    // The default log path must lie inside the temporary home, so a test run leaves the user's own
    // application data alone.
    QVERIFY(edit("FileEventsLogEdit")->text().startsWith(m_home.path()));
    QCOMPARE(edit("EditIloscZdarzen")->text(), QStringLiteral("5000"));
    QVERIFY(edit("PrintFontEdit")->text().isEmpty());
    QVERIFY(edit("PrintFontSizeEdit")->text().isEmpty());
    QVERIFY(edit("PrintFontEdit")->isReadOnly());
    // The font fields are filled by the program, not typed in: they are read-only, and with click
    // focus the Tab key passes over them.
    QCOMPARE(edit("PrintFontSizeEdit")->focusPolicy(), Qt::ClickFocus);

    const OptionValues live = m_form->options().values();
    QVERIFY(live.autoConnect && live.loadEepromAfterConnect && live.searchAfterLoad && live.autoSave);
    QVERIFY(!live.loadDefaultFileAtStart);
    QCOMPARE(live.maxEvents, 5000);
    QCOMPARE(live.eventSound, int(Options::SystemSpeaker));
}

void TestOptionsForm::loggingBoxEnablesItsControls()
{
    const char* const controls[] = {"LabelPlikZdarzen", "FileEventsLogEdit", "FileEventsLogButton",
                                    "LabelIloscZdarzen", "EditIloscZdarzen"};
    // Reads the states afresh at each call, in the order of the names above, so the lists below
    // can be compared position by position.
    auto enabled = [&] {
        QList<bool> states;
        for (const char* name : controls)
            states.append(child<QWidget>(name)->isEnabled());
        return states;
    };
    // Logging off in the store: the box never changes, the designed states stay.
    m_settings->WriteYesNo(QStringLiteral("Zdarzenia"), QStringLiteral("Rejestracja"), false);
    m_form->LoadOptions();
    // The log file controls are enabled and the event count is not, although the box is off. After
    // a first click turns it on and a second turns it off, the five controls follow it together,
    // so the same unticked box now gives five disabled ones.
    QCOMPARE(enabled(), (QList<bool>{true, true, true, false, false}));
    box("CheckBoxZapisywanieZdarzen")->click();
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true, true}));
    box("CheckBoxZapisywanieZdarzen")->click();
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false, false}));
}

void TestOptionsForm::defaultFileWithoutNameIsRefused()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    // The message comes up inside click(), so its answer has to be scripted before the box is
    // clicked.
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("Należy podać nazwę pliku z nastawami domyślnymi"));
    box("SettingsFileNameCB")->click();
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages().first().caption, QStringLiteral("Corvald"));
    QCOMPARE(dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconWarning));
    QVERIFY(!box("SettingsFileNameCB")->isChecked());
    // This box was on by default. The refusal takes back the tick of the default file box but does
    // not restore this one, so both end up off.
    QVERIFY(!box("LoadEpromSettingsCB")->isChecked());
}

// Loading from the receiver and loading a default file cannot both be on: ticking one clears the
// other. The search box depends on the first and is enabled only along with it, but keeps its own
// mark.
void TestOptionsForm::eepromAndDefaultFileExcludeEachOther()
{
    m_form->LoadOptions();
    // The name must be there before the click, otherwise the box is refused with a message, as in
    // defaultFileWithoutNameIsRefused().
    edit("SettingsFileNameEdit")->setText(QStringLiteral("/data/domyslny.qel"));
    box("SettingsFileNameCB")->click();
    QVERIFY(box("SettingsFileNameCB")->isChecked());
    QVERIFY(!box("LoadEpromSettingsCB")->isChecked());
    QVERIFY(!box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isChecked()); // its mark is kept

    box("LoadEpromSettingsCB")->click();
    QVERIFY(box("LoadEpromSettingsCB")->isChecked());
    QVERIFY(!box("SettingsFileNameCB")->isChecked());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isEnabled());

    // Clearing the box by hand disables the search box too, just as clearing it through the
    // default file box did.
    box("LoadEpromSettingsCB")->click();
    QVERIFY(!box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QVERIFY(!box("LoadEpromSettingsCB")->isChecked());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isChecked()); // kept while disabled
}

void TestOptionsForm::eventCountTakesDigitsOnly()
{
    m_form->LoadOptions();
    QLineEdit* count = edit("EditIloscZdarzen");
    count->clear();
    QTest::keyClicks(count, QStringLiteral("12ab3-4567"));
    // The letters and the dash are dropped, leaving 1234567, and the field stops at six digits.
    QCOMPARE(count->text(), QStringLiteral("123456"));
    count->clear();
    // An empty count is not stored as empty or zero: the default 5000 goes into the store and into
    // the live options.
    QVERIFY(m_form->StoreOptions());
    QCOMPARE(m_settings->readString(QStringLiteral("Zdarzenia"), QStringLiteral("IloscZdarzen")),
             QStringLiteral("5000"));
    QCOMPARE(m_form->options().values().maxEvents, 5000);
}

void TestOptionsForm::okStoresAndWritesFile()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    // Runs while the dialog is open, as a user would work in it, and ends with OK. The file name
    // is set before its box is ticked, which would otherwise be refused.
    dialogs.answerExec([this](QDialog*) {
        box("AutoConnectCB")->click();
        edit("SettingsFileNameEdit")->setText(QStringLiteral("/data/d.qel"));
        box("SettingsFileNameCB")->click();
        child<RadioGroup>("RadioGroupLogSound")->setItemIndex(2);
        edit("SoundFileEdit")->setText(QStringLiteral("/s.wav"));
        edit("EditIloscZdarzen")->setText(QStringLiteral("250"));
        child<QPushButton>("ButtonOk")->click();
    });
    QCOMPARE(Dialogs::current().exec(m_form.get()), int(QDialog::Accepted));

    // A second SettingsFile reads the file from disk, so the checks below do not see values that
    // reached only the store in memory.
    SettingsFile stored(m_settings->path());
    QVERIFY(stored.load());
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("Autopolaczenie")), QStringLiteral("Nie"));
    // Never clicked here: ticking the default file box cleared it.
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("LadujNastawyEprom")), QStringLiteral("Nie"));
    // Disabled at this moment, yet stored with the mark it kept.
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw")),
             QStringLiteral("Tak"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("LadujNastawyDomyslne")), QStringLiteral("Tak"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("NastawyDomyslne")),
             QStringLiteral("/data/d.qel"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast")),
             QStringLiteral("Tak"));
    // The fallback -1 is no valid choice, so a missing key fails the comparison instead of passing
    // as a default.
    QCOMPARE(stored.readInteger(QStringLiteral("Dzwieki"), QStringLiteral("RodzajDzwieku"), -1), 2);
    QCOMPARE(stored.readString(QStringLiteral("Dzwieki"), QStringLiteral("PlikDzwiekowy")),
             QStringLiteral("/s.wav"));
    QCOMPARE(stored.readInteger(QStringLiteral("Zdarzenia"), QStringLiteral("IloscZdarzen"), -1), 250);
    QCOMPARE(stored.readString(QStringLiteral("Zdarzenia"), QStringLiteral("Rejestracja")),
             QStringLiteral("Tak"));
    QCOMPARE(stored.readString(QStringLiteral("Zdarzenia"), QStringLiteral("PlikZdarzen")),
             SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    // The font name is empty, so its value would prove nothing. What counts is that the key was
    // written at all.
    QVERIFY(stored.hasKey(QStringLiteral("Drukowanie"), QStringLiteral("CzcionkaNazwa")));

    // After OK the dialog shows what was stored.
    QVERIFY(!m_form->options().autoConnect());
    QCOMPARE(m_form->options().eventSound(), 2);
}

// Two answers are queued, one for each exec() below: the first changes three options and presses
// Cancel, the second presses Esc.
void TestOptionsForm::cancelWritesNothingAndRestores()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    dialogs.answerExec([this](QDialog*) {
        box("CBAutoSave")->click();
        box("LoadEpromSettingsCB")->click();
        child<RadioGroup>("RadioGroupLogSound")->setItemIndex(0);
        child<QPushButton>("ButtonCancel")->click();
    });
    dialogs.answerExec([](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    QCOMPARE(Dialogs::current().exec(m_form.get()), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(m_settings->path()));
    // The store in memory must stay untouched as well, otherwise the next write of the file would
    // save the cancelled values.
    QVERIFY(!m_settings->hasKey(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast")));
    QVERIFY(m_form->options().autoSave());
    QVERIFY(m_form->options().loadEepromAfterConnect());
    // Restoring the box must also bring back the enabled state of the box that depends on it.
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QCOMPARE(m_form->options().eventSound(), 1);

    // Changed while the dialog is closed, before the second exec(). Esc has to undo this too, back
    // to the stored state.
    box("AutoConnectCB")->click();
    QCOMPARE(Dialogs::current().exec(m_form.get()), int(QDialog::Rejected));
    QVERIFY(m_form->options().autoConnect());
}

void TestOptionsForm::failedWriteIsReported()
{
    // The settings folder cannot be made: a file stands where it should be.
    QFile blocker(m_home.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_settings->setPath(m_home.filePath(QStringLiteral("blocker/config.txt")));
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    dialogs.answerMessage(MbResult::Ok);
    // The write fails, so the call returns false after a message with the stop icon. The values
    // are in the store in memory all the same, as the last check shows.
    QVERIFY(!m_form->StoreOptions());
    QCOMPARE(dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconStop));
    QCOMPARE(m_settings->readString(kAutomation, QStringLiteral("Autopolaczenie")), QStringLiteral("Tak"));
}

// Feeds FormCreate() stored values that are out of range, missing or malformed, and checks what
// reaches the host in their place.
void TestOptionsForm::formCreateActsOnMainWindow()
{
    const QString ui = QStringLiteral("Interfejs");
    m_settings->writeInteger(ui, QStringLiteral("Zakladka"), 7);
    m_settings->writeInteger(ui, QStringLiteral("Left"), -5);
    m_settings->writeInteger(ui, QStringLiteral("Width"), 640);
    m_settings->WriteYesNo(ui, QStringLiteral("Zmaksymalizowany"), true);
    const QString longName = QStringLiteral("ż").repeated(300);
    m_settings->writeString(QStringLiteral("Pilot"), QStringLiteral("Nazwa"), longName);
    m_settings->writeInteger(QStringLiteral("Pilot"), QStringLiteral("Przycisk1"), 3);
    // Too large for the 16 bits of a mask. It must become 0 and not wrap around to 4464. The
    // missing Przycisk3 and the text in Przycisk4 give 0 as well.
    m_settings->writeInteger(QStringLiteral("Pilot"), QStringLiteral("Przycisk2"), 70000);
    m_settings->writeString(QStringLiteral("Pilot"), QStringLiteral("Przycisk4"), QStringLiteral("x"));

    RecordingHost host;
    m_form->FormCreate(host);
    QCOMPARE(host.placements.size(), 1);
    const OptionsHost::Placement placement = host.placements.first();
    // Page 7 is not accepted and becomes -1, the same value the missing top gets. A negative left,
    // in contrast, is a legal position and stays negative.
    QCOMPARE(placement.page, -1);
    QVERIFY(placement.left < 0);
    QCOMPARE(placement.top, -1);
    QCOMPARE(placement.width, 640);
    QVERIFY(placement.maximized);
    // A name of 300 characters is cut to its first 255.
    QCOMPARE(host.name, longName.left(255));
    QCOMPARE(host.masks, (std::array<quint16, 4>{3, 0, 0, 0}));
    QCOMPARE(host.defaultLoads, 0);

    // The default file is loaded at start only when its option is on.
    m_settings->writeInteger(ui, QStringLiteral("Zakladka"), 1);
    m_settings->WriteYesNo(kAutomation, QStringLiteral("LadujNastawyDomyslne"), true);
    m_settings->writeString(kAutomation, QStringLiteral("NastawyDomyslne"), QStringLiteral("/data/d.qel"));
    // A second form on the same store, with Options of its own, so nothing the first form loaded
    // can affect the result. The options are declared first because they must outlive the form
    // that uses them.
    Options secondOptions;
    TOptionsForm second(*m_settings, secondOptions);
    RecordingHost other;
    second.FormCreate(other);
    QCOMPARE(other.placements.first().page, 1);
    QCOMPARE(other.defaultLoads, 1);
    QCOMPARE(secondOptions.defaultSettingsFile(), QStringLiteral("/data/d.qel"));
    // This option has no stored value and is on by default, but the stored default file option
    // turns it off: the two exclude each other when loaded, not just when clicked.
    QVERIFY(!secondOptions.loadEepromAfterConnect());
}

void TestOptionsForm::autosaveToggleReachesStoreOnly()
{
    // The main window's toggle changes the Options; the closed dialog shows
    // it, and nothing is written to the file.
    m_form->LoadOptions();
    // Set on the Options directly, without another LoadOptions(), so the box can only be right if
    // the dialog follows the live options.
    m_form->options().setAutoSave(false);
    QVERIFY(!box("CBAutoSave")->isChecked());
    QVERIFY(!QFile::exists(m_settings->path()));
}

QTEST_MAIN(TestOptionsForm)
#include "test_options_form.moc"
