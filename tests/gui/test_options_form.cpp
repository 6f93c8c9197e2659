#include "app/OptionsForm.h"
#include "app/OptionsHost.h"
#include "app/WidgetDialogs.h"
#include "desktop/DesktopSound.h"
#include "shell/SettingsFile.h"
#include "support/RecordingSound.h"
#include "support/ScriptedDialogs.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

class TestOptionsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void freshStoreShowsDefaults();
    void loggingBoxEnablesItsControls();
    void defaultFileWithoutNameIsRefused();
    void eepromAndDefaultFileExcludeEachOther();
    void choosingDefaultFileChecksItUnlessEepromIsOn();
    void fileChooserRequests();
    void defaultExtensionFollowsType();
    void eventCountTakesDigitsOnly();
    void okStoresAndWritesFile();
    void cancelWritesNothingAndRestores();
    void failedWriteIsReported();
    void soundTest();
    void fontChooser();
    void formCreateActsOnMainWindow();
    void autosaveToggleReachesStoreOnly();
    void desktopSoundNeverBlocks();

private:
    template <typename T>
    T* child(const char* name)
    {
        T* widget = m_form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QByteArray fileBytes() const;

    QTemporaryDir m_home;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<TOptionsForm> m_form;
};

void TestOptionsForm::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
}

void TestOptionsForm::init()
{
    m_form.reset();
    QFile::remove(m_home.filePath(QStringLiteral("config.txt")));
    m_settings = std::make_unique<SettingsFile>(m_home.filePath(QStringLiteral("config.txt")));
    m_form = std::make_unique<TOptionsForm>(*m_settings);
}

QByteArray TestOptionsForm::fileBytes() const
{
    QFile file(m_settings->path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestOptionsForm::freshStoreShowsDefaults()
{
    m_form->LoadOptions();
    for (const char* name : {"AutoConnectCB", "LoadEpromSettingsCB", "AfterEpromLoadOpenBrowseCB", "CBAutoSave",
                             "CheckBoxZapisywanieZdarzen"})
        QVERIFY2(box(name)->isChecked(), name);
    QVERIFY(!box("SettingsFileNameCB")->isChecked());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QCOMPARE(m_form->EventSound(), 1);
    QCOMPARE(edit("FileEventsLogEdit")->text(), SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    QVERIFY(edit("FileEventsLogEdit")->text().startsWith(m_home.path()));
    QCOMPARE(edit("EditIloscZdarzen")->text(), QStringLiteral("5000"));
    QVERIFY(edit("PrintFontEdit")->text().isEmpty());
    QVERIFY(edit("PrintFontSizeEdit")->text().isEmpty());
    QVERIFY(edit("PrintFontEdit")->isReadOnly());
    QCOMPARE(edit("PrintFontSizeEdit")->focusPolicy(), Qt::ClickFocus);

    const Options live = m_form->options();
    QVERIFY(live.autoConnect && live.loadEepromAfterConnect && live.searchAfterLoad && live.autoSave);
    QVERIFY(!live.loadDefaultFileAtStart);
    QCOMPARE(live.maxEvents, 5000);
    QCOMPARE(live.eventSound, int(Options::SystemSpeaker));
}

void TestOptionsForm::loggingBoxEnablesItsControls()
{
    const char* const controls[] = {"LabelPlikZdarzen", "FileEventsLogEdit", "FileEventsLogButton",
                                    "LabelIloscZdarzen", "EditIloscZdarzen"};
    auto enabled = [&] {
        QList<bool> states;
        for (const char* name : controls)
            states.append(child<QWidget>(name)->isEnabled());
        return states;
    };
    // Logging off in the store: the box never changes, the designed states stay.
    m_settings->WriteYesNo(QStringLiteral("Zdarzenia"), QStringLiteral("Rejestracja"), false);
    m_form->LoadOptions();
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
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("Należy podać nazwę pliku z nastawami domyślnymi"));
    box("SettingsFileNameCB")->click();
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages().first().caption, QStringLiteral("Corvald"));
    QCOMPARE(dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconWarning));
    QVERIFY(!box("SettingsFileNameCB")->isChecked());
    QVERIFY(!box("LoadEpromSettingsCB")->isChecked());
}

void TestOptionsForm::eepromAndDefaultFileExcludeEachOther()
{
    m_form->LoadOptions();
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

    box("LoadEpromSettingsCB")->click();
    QVERIFY(!box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QVERIFY(!m_form->LoadEpromSettings());
    QVERIFY(m_form->AfterEpromLoadOpenBrowse());
}

void TestOptionsForm::choosingDefaultFileChecksItUnlessEepromIsOn()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    // EEPROM option on: the field is filled, the option stays off.
    dialogs.answerOpenFile(QStringLiteral("/data/a.qel"));
    child<QPushButton>("SettingsFileNameButton")->click();
    QCOMPARE(m_form->DefaultSettingsFile(), QStringLiteral("/data/a.qel"));
    QVERIFY(!box("SettingsFileNameCB")->isChecked());

    box("LoadEpromSettingsCB")->click();
    dialogs.answerOpenFile(QStringLiteral("/data/b.qel"));
    child<QPushButton>("SettingsFileNameButton")->click();
    QVERIFY(box("SettingsFileNameCB")->isChecked());
    QVERIFY(!box("AfterEpromLoadOpenBrowseCB")->isEnabled());

    const FileDialogRequest& request = dialogs.fileRequests().last();
    QCOMPARE(request.fileName, QStringLiteral("/data/a.qel"));
    QCOMPARE(request.filter, QStringLiteral("Pliki nastaw EEPROM (*.qel)|*.qel|Wszystie pliki (*.*)|*.*"));

    dialogs.cancelOpenFile();
    child<QPushButton>("SettingsFileNameButton")->click();
    QCOMPARE(m_form->DefaultSettingsFile(), QStringLiteral("/data/b.qel"));
}

void TestOptionsForm::fileChooserRequests()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    dialogs.answerOpenFile(QStringLiteral("/logs/zdarzenia.xls"), 2);
    child<QPushButton>("FileEventsLogButton")->click();
    QCOMPARE(edit("FileEventsLogEdit")->text(), QStringLiteral("/logs/zdarzenia.xls"));
    const FileDialogRequest events = dialogs.fileRequests().at(0);
    QCOMPARE(events.fileName, SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    QCOMPARE(events.types().size(), 3);
    QCOMPARE(events.extensionForFilter(1), QStringLiteral(".txt"));
    QCOMPARE(events.extensionForFilter(2), QStringLiteral(".xls"));
    QVERIFY(events.extensionForFilter(3).isEmpty());

    edit("SoundFileEdit")->setText(QStringLiteral("/old.wav"));
    dialogs.cancelOpenFile();
    child<QPushButton>("BrowseSoundButton")->click();
    QCOMPARE(edit("SoundFileEdit")->text(), QStringLiteral("/old.wav"));
    const FileDialogRequest sound = dialogs.fileRequests().at(1);
    QVERIFY(sound.fileMustExist);
    QCOMPARE(sound.fileName, QStringLiteral("/old.wav"));
    QCOMPARE(sound.types().first().patterns, QStringLiteral("*.wav"));
}

void TestOptionsForm::defaultExtensionFollowsType()
{
    FileDialogRequest request;
    request.filter = QStringLiteral(
        "Pliki tekstowe (*.txt)|*.txt|Pliki rozpoznawane przez Excela (*.xls)|*.xls|Wszystie pliki (*.*)|*.*");
    request.defaultExtension = QStringLiteral("txt");
    request.extensionPerFilter = {QStringLiteral(".txt"), QStringLiteral(".xls"), QString()};
    request.initialFolder = m_home.path();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    WidgetDialogs::configure(dialog, request, false);
    QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Pliki tekstowe (*.txt)"),
                                                QStringLiteral("Pliki rozpoznawane przez Excela (*.xls)"),
                                                QStringLiteral("Wszystie pliki (*)")}));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    // The user picks the types with the keyboard: second, third, back to first.
    const struct
    {
        Qt::Key key;
        const char* suffix;
    } picks[] = {{Qt::Key_Down, "xls"}, {Qt::Key_Down, ""}, {Qt::Key_Home, "txt"}};
    for (const auto& pick : picks) {
        QTest::keyClick(types, pick.key);
        QCOMPARE(dialog.defaultSuffix(), QLatin1String(pick.suffix));
    }

    dialog.selectNameFilter(dialog.nameFilters().at(1));
    dialog.selectFile(QStringLiteral("wynik"));
    FileDialogRequest chosen = request;
    WidgetDialogs::readChoice(dialog, chosen);
    QCOMPARE(chosen.filterIndex, 2);
    QCOMPARE(chosen.fileName, m_home.filePath(QStringLiteral("wynik.txt"))); // the default extension appended
}

void TestOptionsForm::eventCountTakesDigitsOnly()
{
    m_form->LoadOptions();
    QLineEdit* count = edit("EditIloscZdarzen");
    count->clear();
    QTest::keyClicks(count, QStringLiteral("12ab3-4567"));
    QCOMPARE(count->text(), QStringLiteral("123456"));
    count->clear();
    QVERIFY(m_form->StoreOptions());
    QCOMPARE(m_settings->readString(QStringLiteral("Zdarzenia"), QStringLiteral("IloscZdarzen")), QStringLiteral("5000"));
    QCOMPARE(m_form->options().maxEvents, 5000);
}

void TestOptionsForm::okStoresAndWritesFile()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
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

    SettingsFile stored(m_settings->path());
    QVERIFY(stored.load());
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("Autopolaczenie")), QStringLiteral("Nie"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("LadujNastawyEprom")), QStringLiteral("Nie"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw")), QStringLiteral("Tak"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("LadujNastawyDomyslne")), QStringLiteral("Tak"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("NastawyDomyslne")), QStringLiteral("/data/d.qel"));
    QCOMPARE(stored.readString(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast")), QStringLiteral("Tak"));
    QCOMPARE(stored.readInteger(QStringLiteral("Dzwieki"), QStringLiteral("RodzajDzwieku"), -1), 2);
    QCOMPARE(stored.readString(QStringLiteral("Dzwieki"), QStringLiteral("PlikDzwiekowy")), QStringLiteral("/s.wav"));
    QCOMPARE(stored.readInteger(QStringLiteral("Zdarzenia"), QStringLiteral("IloscZdarzen"), -1), 250);
    QCOMPARE(stored.readString(QStringLiteral("Zdarzenia"), QStringLiteral("Rejestracja")), QStringLiteral("Tak"));
    QCOMPARE(stored.readString(QStringLiteral("Zdarzenia"), QStringLiteral("PlikZdarzen")),
             SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    QVERIFY(stored.hasKey(QStringLiteral("Drukowanie"), QStringLiteral("CzcionkaNazwa")));

    // After OK the dialog shows what was stored.
    QVERIFY(!m_form->AutoConnect());
    QCOMPARE(m_form->EventSound(), 2);
}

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
    QVERIFY(!m_settings->hasKey(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast")));
    QVERIFY(m_form->AutoSave());
    QVERIFY(m_form->LoadEpromSettings());
    QVERIFY(box("AfterEpromLoadOpenBrowseCB")->isEnabled());
    QCOMPARE(m_form->EventSound(), 1);

    box("AutoConnectCB")->click();
    QCOMPARE(Dialogs::current().exec(m_form.get()), int(QDialog::Rejected));
    QVERIFY(m_form->AutoConnect());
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
    QVERIFY(!m_form->StoreOptions());
    QCOMPARE(dialogs.messages().first().flags & Mb::IconMask, unsigned(Mb::IconStop));
    QCOMPARE(m_settings->readString(kAutomation, QStringLiteral("Autopolaczenie")), QStringLiteral("Tak"));
}

void TestOptionsForm::soundTest()
{
    m_form->LoadOptions();
    RecordingSound sound;
    ScriptedDialogs dialogs;
    auto* group = child<RadioGroup>("RadioGroupLogSound");
    auto* play = child<QPushButton>("PlaySoundButton");

    group->setItemIndex(0);
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wybierz dźwięk do odtwarzania"));
    play->click();
    QVERIFY(sound.beeps.isEmpty());

    group->setItemIndex(1);
    play->click();
    QCOMPARE(sound.beeps, (QList<RecordingSound::Beep>{{1200, 400}}));

    const QString wav = m_home.filePath(QStringLiteral("dzwonek.wav"));
    QFile file(wav);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    group->setItemIndex(2);
    edit("SoundFileEdit")->setText(wav);
    play->click();
    QCOMPARE(sound.files, QStringList{wav});

    sound.clear();
    edit("SoundFileEdit")->setText(m_home.filePath(QStringLiteral("brak.wav")));
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("Podany plik nie istnieje wybierz inny plik dźwiękowy"));
    play->click();
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(sound.beeps, (QList<RecordingSound::Beep>{{1200, 400}}));
    QVERIFY(sound.files.isEmpty());
    QCOMPARE(dialogs.messages().last().caption, QStringLiteral("Corvald"));
}

void TestOptionsForm::fontChooser()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    QFont chosen(QStringLiteral("Courier"));
    chosen.setPointSize(11);
    dialogs.answerFont(chosen);
    edit("PrintFontSizeEdit")->setText(QString());
    child<QPushButton>("ChooseFontButton")->click();
    QCOMPARE(dialogs.fontRequests().first().pointSize(), 8);
    QCOMPARE(edit("PrintFontEdit")->text(), chosen.family());
    QCOMPARE(edit("PrintFontSizeEdit")->text(), QStringLiteral("11"));

    dialogs.cancelFont();
    child<QPushButton>("ChooseFontButton")->click();
    QCOMPARE(dialogs.fontRequests().last().pointSize(), 11);
    QCOMPARE(edit("PrintFontSizeEdit")->text(), QStringLiteral("11"));
}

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
    m_settings->writeInteger(QStringLiteral("Pilot"), QStringLiteral("Przycisk2"), 70000);
    m_settings->writeString(QStringLiteral("Pilot"), QStringLiteral("Przycisk4"), QStringLiteral("x"));

    RecordingHost host;
    m_form->FormCreate(host);
    QCOMPARE(host.placements.size(), 1);
    const OptionsHost::Placement placement = host.placements.first();
    QCOMPARE(placement.page, -1);
    QVERIFY(placement.left < 0);
    QCOMPARE(placement.top, -1);
    QCOMPARE(placement.width, 640);
    QVERIFY(placement.maximized);
    QCOMPARE(host.name, longName.left(255));
    QCOMPARE(host.masks, (std::array<quint16, 4>{3, 0, 0, 0}));
    QCOMPARE(host.defaultLoads, 0);

    // The default file is loaded at start only when its option is on.
    m_settings->writeInteger(ui, QStringLiteral("Zakladka"), 1);
    m_settings->WriteYesNo(kAutomation, QStringLiteral("LadujNastawyDomyslne"), true);
    m_settings->writeString(kAutomation, QStringLiteral("NastawyDomyslne"), QStringLiteral("/data/d.qel"));
    TOptionsForm second(*m_settings);
    RecordingHost other;
    second.FormCreate(other);
    QCOMPARE(other.placements.first().page, 1);
    QCOMPARE(other.defaultLoads, 1);
    QCOMPARE(second.DefaultSettingsFile(), QStringLiteral("/data/d.qel"));
    QVERIFY(!second.LoadEpromSettings());
}

void TestOptionsForm::autosaveToggleReachesStoreOnly()
{
    m_form->LoadOptions();
    m_form->SetAutoSave(false);
    QVERIFY(!m_form->AutoSave());
    QCOMPARE(m_settings->readString(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast")), QStringLiteral("Nie"));
    QVERIFY(!QFile::exists(m_settings->path()));
}

void TestOptionsForm::desktopSoundNeverBlocks()
{
    // Whether or not this machine has an audio device, the real sound
    // returns at once and cleans up after itself.
    DesktopSound sound;
    sound.beep(1200, 50);
    sound.messageBeep(0x30);
    sound.playFile(m_home.filePath(QStringLiteral("brak.wav")));
    sound.beep(0, 0);
    QTest::qWait(200);
}

QTEST_MAIN(TestOptionsForm)
#include "test_options_form.moc"
