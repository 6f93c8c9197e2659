/*
 * Clicks the options form's file, font and sound buttons with scripted dialog answers, then checks
 * the edits, check boxes and recorded requests for what each choice changed. init() calls
 * resetForm() before every test; the tests that use the form then load the options and queue an
 * answer ahead of the click that consumes it. One test leaves the form out and feeds a hand-made
 * FileDialogRequest through a QFileDialog and back. The last two work on the sound class picked at
 * compile time for the platform, first for how long its calls take, then for where the program
 * gets it.
 */
#include "core/shell/SettingsFile.h"
#include "gui/dialogs/WidgetDialogs.h"
#include "gui/options/OptionsForm.h"
#include "gui/widgets/RadioGroup.h"
#ifdef Q_OS_WIN
#include "platform/windows/WindowsSound.h"
#else
#include "platform/sound/DesktopSound.h"
#endif
#include "support/OptionsFormFixture.h"
#include "support/RecordingSound.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The options dialog's file, font and sound choosers.

// The program's real sound: the system's own on Windows, Qt Multimedia's elsewhere.
#ifdef Q_OS_WIN
using RealSound = WindowsSound;
#else
using RealSound = DesktopSound;
#endif

class TestOptionsChoosers : public QObject, private OptionsFormFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests; if it fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(setUpHome()); }
    void init() { resetForm(); }
    void choosingDefaultFileChecksItUnlessEepromIsOn();
    void fileChooserRequests();
    void defaultExtensionFollowsType();
    void soundTest();
    void fontChooser();
    void desktopSoundNeverBlocks();
    void programSoundComesFromTheModule();
};

void TestOptionsChoosers::choosingDefaultFileChecksItUnlessEepromIsOn()
{
    // The loaded options must start with the EEPROM option on and the file option off, since the
    // checks below depend on both.
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    // EEPROM option on: the field is filled, the option stays off.
    dialogs.answerOpenFile(QStringLiteral("/data/a.qel"));
    child<QPushButton>("SettingsFileNameButton")->click();
    QCOMPARE(edit("SettingsFileNameEdit")->text(), QStringLiteral("/data/a.qel"));
    QVERIFY(!box("SettingsFileNameCB")->isChecked());

    // EEPROM option off: choosing a file also turns the option on.
    box("LoadEpromSettingsCB")->click();
    dialogs.answerOpenFile(QStringLiteral("/data/b.qel"));
    child<QPushButton>("SettingsFileNameButton")->click();
    QVERIFY(box("SettingsFileNameCB")->isChecked());
    // The EEPROM option is now off and the file option on; in that state the browse option must be
    // greyed out.
    QVERIFY(!box("AfterEpromLoadOpenBrowseCB")->isEnabled());

    const FileDialogRequest& request = dialogs.fileRequests().last();
    // A request holds what the dialog was opened with, not its answer, so the second click starts
    // at a.qel, left by the first, although b.qel was then chosen.
    QCOMPARE(request.fileName, QStringLiteral("/data/a.qel"));
    QCOMPARE(request.filter, QStringLiteral("Pliki nastaw EEPROM (*.qel)|*.qel|Wszystkie pliki (*.*)|*.*"));

    dialogs.cancelOpenFile();
    child<QPushButton>("SettingsFileNameButton")->click();
    QCOMPARE(edit("SettingsFileNameEdit")->text(), QStringLiteral("/data/b.qel"));
}

void TestOptionsChoosers::fileChooserRequests()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    dialogs.answerOpenFile(QStringLiteral("/logs/zdarzenia.xls"), 2);
    child<QPushButton>("FileEventsLogButton")->click();
    QCOMPARE(edit("FileEventsLogEdit")->text(), QStringLiteral("/logs/zdarzenia.xls"));
    // Taken as a copy, so it does not depend on the request list, which gains a second entry when
    // the sound chooser opens below.
    const FileDialogRequest events = dialogs.fileRequests().at(0);
    QCOMPARE(events.fileName, SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    QCOMPARE(events.types().size(), 3);
    // Filter numbers count from 1: 1 gives .txt, 2 gives .xls, and 3, the last of the three types,
    // gives no extension.
    QCOMPARE(events.extensionForFilter(1), QStringLiteral(".txt"));
    QCOMPARE(events.extensionForFilter(2), QStringLiteral(".xls"));
    QVERIFY(events.extensionForFilter(3).isEmpty());

    // A known old path serves two checks: Cancel must leave it in the edit, and the chooser must
    // open at it.
    edit("SoundFileEdit")->setText(QStringLiteral("/old.wav"));
    dialogs.cancelOpenFile();
    child<QPushButton>("BrowseSoundButton")->click();
    QCOMPARE(edit("SoundFileEdit")->text(), QStringLiteral("/old.wav"));
    const FileDialogRequest sound = dialogs.fileRequests().at(1);
    QVERIFY(sound.fileMustExist);
    QCOMPARE(sound.fileName, QStringLiteral("/old.wav"));
    QCOMPARE(sound.types().first().patterns, QStringLiteral("*.wav"));
}

void TestOptionsChoosers::defaultExtensionFollowsType()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Pliki rozpoznawane przez Excela "
                                    "(*.xls)|*.xls|Wszystkie pliki (*.*)|*.*");
    request.defaultExtension = QStringLiteral("txt");
    // One entry per filter, in the filter string's order; the null string belongs to the type for
    // all files, which has no extension of its own.
    request.extensionPerFilter = {QStringLiteral(".txt"), QStringLiteral(".xls"), QString()};
    request.initialFolder = m_home.path();

    QFileDialog dialog;
    // Only Qt's own dialog is built of widgets, and the search for fileTypeCombo below needs them;
    // a native dialog has no such child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    WidgetDialogs::configure(dialog, request, false);
    // The pattern *.* comes out as *, so the third label ends in (*) although the request spelled
    // it (*.*).
    QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Pliki tekstowe (*.txt)"),
                                                QStringLiteral("Pliki rozpoznawane przez Excela (*.xls)"),
                                                QStringLiteral("Wszystkie pliki (*)")}));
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
        // Keys go to the combo box itself, so the change takes the same route as a user's pick.
        // The index moves 0, 1, 2 and back to 0, and the suffix has to follow each time.
        QTest::keyClick(types, pick.key);
        QCOMPARE(dialog.defaultSuffix(), QLatin1String(pick.suffix));
    }

    dialog.selectNameFilter(dialog.nameFilters().at(1));
    dialog.selectFile(QStringLiteral("wynik"));
    FileDialogRequest chosen = request;
    WidgetDialogs::readChoice(dialog, chosen);
    // Entry 1 of the zero-based nameFilters() list is filter 2 in the request's count from 1. The
    // name still gets txt, not that filter's xls.
    QCOMPARE(chosen.filterIndex, 2);
    QCOMPARE(chosen.fileName, m_home.filePath(QStringLiteral("wynik.txt"))); // the default extension appended
}

void TestOptionsChoosers::soundTest()
{
    m_form->LoadOptions();
    // The form is not handed this object, yet what the form plays during the test is collected in
    // it.
    RecordingSound sound;
    ScriptedDialogs dialogs;
    auto* group = child<RadioGroup>("RadioGroupLogSound");
    auto* play = child<QPushButton>("PlaySoundButton");

    // The three items lead to different results: 0 asks the user to pick a sound and plays
    // nothing, 1 beeps, 2 plays the file named in the edit.
    group->setItemIndex(0);
    dialogs.answerMessage(MbResult::Ok, QStringLiteral("Wybierz dźwięk do odtwarzania"));
    play->click();
    QVERIFY(sound.beeps.isEmpty());

    group->setItemIndex(1);
    play->click();
    QCOMPARE(sound.beeps, (QList<RecordingSound::Beep>{{1200, 400}}));

    const QString wav = m_home.filePath(QStringLiteral("dzwonek.wav"));
    QFile file(wav);
    // An empty file is enough, because the recorder notes the name and the form only has to find
    // that the file exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    group->setItemIndex(2);
    edit("SoundFileEdit")->setText(wav);
    play->click();
    QCOMPARE(sound.files, QStringList{wav});

    // Forget the earlier beep and file, so that the lists below show this click alone.
    sound.clear();
    edit("SoundFileEdit")->setText(m_home.filePath(QStringLiteral("brak.wav")));
    dialogs.answerMessage(MbResult::Ok,
                          QStringLiteral("Podany plik nie istnieje wybierz inny plik dźwiękowy"));
    play->click();
    // A missing file moves the choice back to item 1 and the same click sounds its beep, so one
    // 1200, 400 entry is recorded and no file.
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(sound.beeps, (QList<RecordingSound::Beep>{{1200, 400}}));
    QVERIFY(sound.files.isEmpty());
    QCOMPARE(dialogs.messages().last().caption, QStringLiteral("Corvald"));
}

void TestOptionsChoosers::fontChooser()
{
    m_form->LoadOptions();
    ScriptedDialogs dialogs;
    QFont chosen(QStringLiteral("Courier"));
    chosen.setPointSize(11);
    dialogs.answerFont(chosen);
    edit("PrintFontSizeEdit")->setText(QString());
    child<QPushButton>("ChooseFontButton")->click();
    // With the size edit empty the chooser is opened at 8 points.
    QCOMPARE(dialogs.fontRequests().first().pointSize(), 8);
    QCOMPARE(edit("PrintFontEdit")->text(), chosen.family());
    QCOMPARE(edit("PrintFontSizeEdit")->text(), QStringLiteral("11"));

    dialogs.cancelFont();
    child<QPushButton>("ChooseFontButton")->click();
    // The second request starts from the size accepted the first time, 11, and Cancel leaves that
    // size in the edit.
    QCOMPARE(dialogs.fontRequests().last().pointSize(), 11);
    QCOMPARE(edit("PrintFontSizeEdit")->text(), QStringLiteral("11"));
}

void TestOptionsChoosers::desktopSoundNeverBlocks()
{
    // Whether or not this machine has an audio device, every call of the real
    // sound returns at once, its end included: it never waits for a device or
    // for a tone to finish. The bound is generous for a loaded machine.
    constexpr qint64 BoundMs = 2000;
    QElapsedTimer clock;
    // Held by pointer so that reset() can run the destructor at a chosen moment and be timed like
    // the other calls.
    auto sound = std::make_unique<RealSound>();
    clock.start();
    sound->beep(1200, 50);
    QVERIFY2(clock.elapsed() < BoundMs, "beep");
    clock.start();
    sound->messageBeep(0x30);
    QVERIFY2(clock.elapsed() < BoundMs, "message beep");
    clock.start();
    sound->playFile(m_home.filePath(QStringLiteral("brak.wav")));
    QVERIFY2(clock.elapsed() < BoundMs, "playing a missing file");
    clock.start();
    sound->beep(0, 0);
    QVERIFY2(clock.elapsed() < BoundMs, "an empty beep");
    // Lets the event loop run for a while, so work queued by the calls above gets its turn before
    // the object is destroyed.
    QTest::qWait(200);
    clock.start();
    sound.reset();
    QVERIFY2(clock.elapsed() < BoundMs, "the end of the sound");
}

void TestOptionsChoosers::programSoundComesFromTheModule()
{
    // The real sound is opened from the corvald-sound module next to the
    // program; a missing or broken module would leave the program silent.
    Sound* previous = Sound::setCurrent(nullptr);
    // Read while no sound is set, which makes current() supply the program's own. The cast gives
    // null if that object is not a QObject. The previous sound goes back before the checks,
    // because a failing check returns at once and would leave it unset.
    auto* real = dynamic_cast<QObject*>(&Sound::current());
    Sound::setCurrent(previous);
    QVERIFY(real);
    // QCOMPARE compares two const char pointers by their text, so equal names match even if module
    // and test each hold a copy of the string.
    QCOMPARE(real->metaObject()->className(), RealSound::staticMetaObject.className());
}

QTEST_MAIN(TestOptionsChoosers)
#include "test_options_form_choosers.moc"
