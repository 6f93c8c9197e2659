// The options dialog's behaviour: loading and storing the options, the
// interplay of its check boxes, the file and font choosers and the sound test.
#include "gui/options/OptionsForm.h"

#include "core/language/Texts.h"
#include "core/shell/Cp1250.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/options/OptionsHost.h"
#include "gui/widgets/RadioGroup.h"
#include "platform/desktop/Sound.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kCaption = QStringLiteral("Corvald");

constexpr int kTestToneHz = 1200;
constexpr int kTestToneMs = 400;
constexpr int kDefaultFontSize = 8;
constexpr qsizetype kRemoteNameBytes = 255;

// The range check precedes the cast because quint16 would silently keep the low 16 bits: 65537
// would become 1, whereas here it gives 0, as does -1.
quint16 readMask(const SettingsFile& settings, const IntegerSetting& key)
{
    const int value = key.read(settings);
    // Masks are unsigned 16-bit; anything outside counts as not set.
    return value >= 0 && value <= 0xFFFF ? quint16(value) : 0;
}

} // namespace

// LoadOptions comes first because the last step asks m_options about the default file, and by then
// a file option without a path has been switched off.
void TOptionsForm::FormCreate(OptionsHost& host)
{
    LoadOptions();

    OptionsHost::Placement placement;
    const int page = SettingsKeys::Page.read(m_settings);
    placement.page = (page == 0 || page == 1) ? page : -1;
    placement.left = SettingsKeys::WindowLeft.read(m_settings);
    placement.top = SettingsKeys::WindowTop.read(m_settings);
    placement.width = SettingsKeys::WindowWidth.read(m_settings);
    placement.height = SettingsKeys::WindowHeight.read(m_settings);
    placement.maximized = SettingsKeys::WindowMaximized.read(m_settings);
    host.applyPlacement(placement);

    // The name is kept in a 255-byte CP1250 buffer.
    const QString storedName = SettingsKeys::RemoteName.read(m_settings);
    // CP1250 uses one byte per character, so the cut cannot split one: 300 characters become 255.
    // A name that fits is passed on as read, without the round trip.
    QByteArray nameBytes = Cp1250::encode(storedName);
    QString name = storedName;
    if (nameBytes.size() > kRemoteNameBytes) {
        nameBytes.truncate(kRemoteNameBytes);
        name = Cp1250::decode(nameBytes);
    }
    std::array<quint16, 4> masks{};
    for (std::size_t i = 0; i < masks.size(); ++i)
        masks[i] = readMask(m_settings, SettingsKeys::RemoteButtonMasks[i]);
    host.applyVirtualRemote(name, masks);

    if (m_options.loadDefaultFileAtStart())
        host.LoadDefaultSettingsFile();
}

// Fills the controls from the store and takes the result back through shownValues. The store is
// not rewritten here, so a correction reaches the controls and the Options alone.
void TOptionsForm::LoadOptions()
{
    // The handlers may correct what the store holds (a default-file option
    // without a file): the Options get what the controls show afterwards.
    showValues(OptionValues::read(m_settings));
    m_options.setValues(shownValues());
}

void TOptionsForm::showValues(const OptionValues& v)
{
    // In this order: each check box's handler runs when its state changes.
    m_fileEventsLogEdit->setText(v.eventsLogFile);
    m_soundFileEdit->setText(v.soundFile);
    m_radioGroupLogSound->setItemIndex(v.eventSound);
    m_printFontEdit->setText(v.printFontName);
    m_printFontSizeEdit->setText(v.printFontSize);

    m_autoConnectCB->setChecked(v.autoConnect);
    // Set before the default-file box, whose handler clears this one. If the store has both on and
    // names a file, the default file wins and the EEPROM option ends up off.
    m_loadEpromSettingsCB->setChecked(v.loadEepromAfterConnect);
    m_afterEpromLoadOpenBrowseCB->setChecked(v.searchAfterLoad);
    m_cbAutoSave->setChecked(v.autoSave);
    m_backupReadsCB->setChecked(v.backupReads);

    // The path goes in before the box is ticked, because SettingsFileNameCBClick warns and unticks
    // the box when the field is empty.
    if (!v.defaultSettingsFile.isEmpty())
        m_settingsFileNameEdit->setText(v.defaultSettingsFile);
    m_settingsFileNameCB->setChecked(v.loadDefaultFileAtStart);

    m_checkBoxZapisywanieZdarzen->setChecked(v.logEvents);
    m_editIloscZdarzen->setText(QString::number(v.maxEvents));
}

bool TOptionsForm::StoreOptions()
{
    const OptionValues values = shownValues();
    // The store is updated before the Options, so a listener to changed already finds the new
    // values in it. A failed save undoes neither.
    values.write(m_settings);
    m_options.setValues(values);

    QString error;
    if (m_settings.SaveSettingsFile(&error))
        return true;
    // The pointer from qUtf8Printable is valid until the end of this statement, so it must be used
    // in place.
    Dialogs::current().messageBox(this, Texts::format(514, qUtf8Printable(error)),
                                  QStringLiteral("Corvald USB"), Mb::Ok | Mb::IconStop);
    return false;
}

// Stores before accept, because accept ends in done and that refills the controls from the store.
// A failed save still closes the dialog, with the new values in use for this run.
void TOptionsForm::ButtonOkClick()
{
    StoreOptions();
    accept();
}

void TOptionsForm::LoadEpromSettingsCBClick()
{
    {
        // Without the blocker, unticking the file box would run SettingsFileNameCBClick, which
        // clears the EEPROM box the user has just ticked.
        const QSignalBlocker detached(m_settingsFileNameCB);
        if (m_settingsFileNameCB->isChecked())
            m_settingsFileNameCB->setChecked(false);
    }
    // Its own check mark is kept while disabled.
    m_afterEpromLoadOpenBrowseCB->setEnabled(m_loadEpromSettingsCB->isChecked());
}

void TOptionsForm::SettingsFileNameCBClick()
{
    {
        const QSignalBlocker detached(m_loadEpromSettingsCB);
        if (m_loadEpromSettingsCB->isChecked())
            m_loadEpromSettingsCB->setChecked(false);
        // The blocker keeps LoadEpromSettingsCBClick from running, so its other task, greying the
        // search option, is done here.
        m_afterEpromLoadOpenBrowseCB->setEnabled(false);
    }
    if (m_settingsFileNameCB->isChecked() && m_settingsFileNameEdit->text().isEmpty()) {
        warn(Texts::text(151));
        // Fires toggled again: the nested call finds the box off, skips the warning and ends
        // there.
        m_settingsFileNameCB->setChecked(false);
    }
}

void TOptionsForm::CheckBoxZapisywanieZdarzenClick()
{
    const bool on = m_checkBoxZapisywanieZdarzen->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_labelPlikZdarzen, m_fileEventsLogEdit, m_fileEventsLogButton,
                                         m_labelIloscZdarzen, m_editIloscZdarzen})
        widget->setEnabled(on);
}

void TOptionsForm::SettingsFileNameButtonClick()
{
    FileDialogRequest request;
    request.filter = Texts::text(353);
    request.fileName = m_settingsFileNameEdit->text();
    request.defaultExtension = QStringLiteral(".qel");
    request.extensionPerFilter = {QStringLiteral(".qel"), QString()};
    if (!Dialogs::current().openFile(this, request))
        return;
    // Filled before the tick below, so its handler finds a path. With the EEPROM option on, the
    // choice is remembered without switching the start-up source.
    m_settingsFileNameEdit->setText(request.fileName);
    if (!m_loadEpromSettingsCB->isChecked())
        m_settingsFileNameCB->setChecked(true);
}

void TOptionsForm::FileEventsLogButtonClick()
{
    FileDialogRequest request;
    request.filter = Texts::text(352);
    request.fileName = m_fileEventsLogEdit->text();
    request.defaultExtension = QStringLiteral("txt");
    request.extensionPerFilter = {QStringLiteral(".txt"), QStringLiteral(".xls"), QString()};
    if (Dialogs::current().openFile(this, request))
        m_fileEventsLogEdit->setText(request.fileName);
}

void TOptionsForm::BrowseSoundButtonClick()
{
    FileDialogRequest request;
    request.filter = Texts::text(354);
    request.fileName = m_soundFileEdit->text();
    request.fileMustExist = true;
    if (Dialogs::current().openFile(this, request))
        m_soundFileEdit->setText(request.fileName);
}

// Tests the choice now shown in the dialog, even if it is not stored yet.
void TOptionsForm::PlaySoundButtonClick()
{
    switch (m_radioGroupLogSound->itemIndex()) {
    case Options::NoSound:
        warn(Texts::text(149));
        break;
    case Options::SystemSpeaker:
        Sound::current().beep(kTestToneHz, kTestToneMs);
        break;
    case Options::SoundFile: {
        const QFileInfo file(m_soundFileEdit->text());
        if (!m_soundFileEdit->text().isEmpty() && file.isFile()) {
            Sound::current().playFile(file.absoluteFilePath());
            break;
        }
        warn(Texts::text(150));
        // The fallback also moves the selection, so OK afterwards stores the speaker as the event
        // sound.
        m_radioGroupLogSound->setItemIndex(Options::SystemSpeaker);
        Sound::current().beep(kTestToneHz, kTestToneMs);
        break;
    }
    default:
        break;
    }
}

void TOptionsForm::ChooseFontButtonClick()
{
    QFont font(m_printFontEdit->text());
    bool ok = false;
    const int size = m_printFontSizeEdit->text().toInt(&ok);
    // QFont wants a point size above 0: 12 stays 12, while an empty field or 0 gives 8.
    font.setPointSize(ok && size > 0 ? size : kDefaultFontSize);
    if (!Dialogs::current().chooseFont(this, font))
        return;
    m_printFontEdit->setText(font.family());
    const int chosenSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    m_printFontSizeEdit->setText(QString::number(chosenSize));
}

// May also appear while the dialog is hidden, when LoadOptions ticks the default-file box without
// a path.
void TOptionsForm::warn(const QString& text)
{
    Dialogs::current().messageBox(this, text, kCaption, Mb::Ok | Mb::IconWarning);
}
