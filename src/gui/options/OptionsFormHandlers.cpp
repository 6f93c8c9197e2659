// The options dialog's behaviour: loading and storing the options, the
// interplay of its check boxes, the file and font choosers and the sound test.
#include "gui/options/OptionsForm.h"

#include "core/shell/Cp1250.h"
#include "core/shell/SettingsFile.h"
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

const QString kAutomation = QStringLiteral("Automatyzacja");
const QString kEvents = QStringLiteral("Zdarzenia");
const QString kSounds = QStringLiteral("Dzwieki");
const QString kPrinting = QStringLiteral("Drukowanie");
const QString kInterface = QStringLiteral("Interfejs");
const QString kRemote = QStringLiteral("Pilot");
const QString kCaption = QStringLiteral("Corvald");

constexpr int kDefaultMaxEvents = 5000;
constexpr int kTestToneHz = 1200;
constexpr int kTestToneMs = 400;
constexpr int kDefaultFontSize = 8;
constexpr qsizetype kRemoteNameBytes = 255;

quint16 readMask(const SettingsFile& settings, const QString& key)
{
    const int value = settings.readInteger(kRemote, key, 0);
    // Masks are unsigned 16-bit; anything outside counts as not set.
    return value >= 0 && value <= 0xFFFF ? quint16(value) : 0;
}

} // namespace

void TOptionsForm::FormCreate(OptionsHost& host)
{
    LoadOptions();

    OptionsHost::Placement placement;
    const int page = m_settings.readInteger(kInterface, QStringLiteral("Zakladka"), 0);
    placement.page = (page == 0 || page == 1) ? page : -1;
    placement.left = m_settings.readInteger(kInterface, QStringLiteral("Left"), -1);
    placement.top = m_settings.readInteger(kInterface, QStringLiteral("Top"), -1);
    placement.width = m_settings.readInteger(kInterface, QStringLiteral("Width"), -1);
    placement.height = m_settings.readInteger(kInterface, QStringLiteral("Height"), -1);
    placement.maximized = m_settings.ReadYesNo(kInterface, QStringLiteral("Zmaksymalizowany"), false);
    host.applyPlacement(placement);

    // The name is kept in a 255-byte CP1250 buffer.
    const QString storedName = m_settings.readString(kRemote, QStringLiteral("Nazwa"));
    QByteArray nameBytes = Cp1250::encode(storedName);
    QString name = storedName;
    if (nameBytes.size() > kRemoteNameBytes) {
        nameBytes.truncate(kRemoteNameBytes);
        name = Cp1250::decode(nameBytes);
    }
    const std::array<quint16, 4> masks{
        readMask(m_settings, QStringLiteral("Przycisk1")), readMask(m_settings, QStringLiteral("Przycisk2")),
        readMask(m_settings, QStringLiteral("Przycisk3")), readMask(m_settings, QStringLiteral("Przycisk4"))};
    host.applyVirtualRemote(name, masks);

    if (m_settingsFileNameCB->isChecked())
        host.LoadDefaultSettingsFile();
}

void TOptionsForm::LoadOptions()
{
    m_fileEventsLogEdit->setText(
        m_settings.readString(kEvents, QStringLiteral("PlikZdarzen"),
                              SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt")));
    m_soundFileEdit->setText(m_settings.readString(kSounds, QStringLiteral("PlikDzwiekowy")));
    m_radioGroupLogSound->setItemIndex(m_settings.readInteger(kSounds, QStringLiteral("RodzajDzwieku"), 1));
    m_printFontEdit->setText(m_settings.readString(kPrinting, QStringLiteral("CzcionkaNazwa")));
    m_printFontSizeEdit->setText(m_settings.readString(kPrinting, QStringLiteral("CzcionkaRozmiar")));

    m_autoConnectCB->setChecked(m_settings.ReadYesNo(kAutomation, QStringLiteral("Autopolaczenie"), true));
    m_loadEpromSettingsCB->setChecked(
        m_settings.ReadYesNo(kAutomation, QStringLiteral("LadujNastawyEprom"), true));
    m_afterEpromLoadOpenBrowseCB->setChecked(
        m_settings.ReadYesNo(kAutomation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw"), true));
    m_cbAutoSave->setChecked(
        m_settings.ReadYesNo(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast"), true));

    const QString defaultFile = m_settings.readString(kAutomation, QStringLiteral("NastawyDomyslne"));
    if (!defaultFile.isEmpty())
        m_settingsFileNameEdit->setText(defaultFile);
    m_settingsFileNameCB->setChecked(
        m_settings.ReadYesNo(kAutomation, QStringLiteral("LadujNastawyDomyslne"), false));

    m_checkBoxZapisywanieZdarzen->setChecked(
        m_settings.ReadYesNo(kEvents, QStringLiteral("Rejestracja"), true));
    m_editIloscZdarzen->setText(
        QString::number(m_settings.readInteger(kEvents, QStringLiteral("IloscZdarzen"), kDefaultMaxEvents)));
}

bool TOptionsForm::StoreOptions()
{
    m_settings.writeString(kEvents, QStringLiteral("PlikZdarzen"), m_fileEventsLogEdit->text());
    m_settings.writeString(kSounds, QStringLiteral("PlikDzwiekowy"), m_soundFileEdit->text());
    m_settings.writeInteger(kSounds, QStringLiteral("RodzajDzwieku"), m_radioGroupLogSound->itemIndex());
    m_settings.writeString(kPrinting, QStringLiteral("CzcionkaNazwa"), m_printFontEdit->text());
    m_settings.writeString(kPrinting, QStringLiteral("CzcionkaRozmiar"), m_printFontSizeEdit->text());

    m_settings.WriteYesNo(kAutomation, QStringLiteral("Autopolaczenie"), m_autoConnectCB->isChecked());
    m_settings.WriteYesNo(kAutomation, QStringLiteral("LadujNastawyEprom"),
                          m_loadEpromSettingsCB->isChecked());
    m_settings.WriteYesNo(kAutomation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw"),
                          m_afterEpromLoadOpenBrowseCB->isChecked());
    m_settings.writeString(kAutomation, QStringLiteral("NastawyDomyslne"), m_settingsFileNameEdit->text());
    m_settings.WriteYesNo(kAutomation, QStringLiteral("LadujNastawyDomyslne"),
                          m_settingsFileNameCB->isChecked());
    m_settings.WriteYesNo(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast"), m_cbAutoSave->isChecked());

    m_settings.WriteYesNo(kEvents, QStringLiteral("Rejestracja"), m_checkBoxZapisywanieZdarzen->isChecked());
    bool ok = false;
    const int maxEvents = m_editIloscZdarzen->text().toInt(&ok);
    m_settings.writeInteger(kEvents, QStringLiteral("IloscZdarzen"), ok ? maxEvents : kDefaultMaxEvents);

    QString error;
    if (m_settings.SaveSettingsFile(&error))
        return true;
    Dialogs::current().messageBox(this, QStringLiteral("Nie można zapisać ustawień programu.\n") + error,
                                  QStringLiteral("Corvald USB"), Mb::Ok | Mb::IconStop);
    return false;
}

void TOptionsForm::SetAutoSave(bool on)
{
    m_cbAutoSave->setChecked(on);
    m_settings.WriteYesNo(kAutomation, QStringLiteral("ZapiszZmianyNatychmiast"), on);
}

void TOptionsForm::ButtonOkClick()
{
    StoreOptions();
    accept();
}

void TOptionsForm::LoadEpromSettingsCBClick()
{
    {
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
        m_afterEpromLoadOpenBrowseCB->setEnabled(false);
    }
    if (m_settingsFileNameCB->isChecked() && m_settingsFileNameEdit->text().isEmpty()) {
        warn(QStringLiteral("Należy podać nazwę pliku z nastawami domyślnymi"));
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
    request.filter = m_filterQel;
    request.fileName = m_settingsFileNameEdit->text();
    request.defaultExtension = QStringLiteral(".qel");
    request.extensionPerFilter = {QStringLiteral(".qel"), QString()};
    if (!Dialogs::current().openFile(this, request))
        return;
    m_settingsFileNameEdit->setText(request.fileName);
    if (!m_loadEpromSettingsCB->isChecked())
        m_settingsFileNameCB->setChecked(true);
}

void TOptionsForm::FileEventsLogButtonClick()
{
    FileDialogRequest request;
    request.filter = m_filterEvents;
    request.fileName = m_fileEventsLogEdit->text();
    request.defaultExtension = QStringLiteral("txt");
    request.extensionPerFilter = {QStringLiteral(".txt"), QStringLiteral(".xls"), QString()};
    if (Dialogs::current().openFile(this, request))
        m_fileEventsLogEdit->setText(request.fileName);
}

void TOptionsForm::BrowseSoundButtonClick()
{
    FileDialogRequest request;
    request.filter = m_filterSound;
    request.fileName = m_soundFileEdit->text();
    request.fileMustExist = true;
    if (Dialogs::current().openFile(this, request))
        m_soundFileEdit->setText(request.fileName);
}

void TOptionsForm::PlaySoundButtonClick()
{
    switch (m_radioGroupLogSound->itemIndex()) {
    case Options::NoSound:
        warn(QStringLiteral("Wybierz dźwięk do odtwarzania"));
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
        warn(QStringLiteral("Podany plik nie istnieje wybierz inny plik dźwiękowy"));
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
    font.setPointSize(ok && size > 0 ? size : kDefaultFontSize);
    if (!Dialogs::current().chooseFont(this, font))
        return;
    m_printFontEdit->setText(font.family());
    const int chosenSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    m_printFontSizeEdit->setText(QString::number(chosenSize));
}

void TOptionsForm::warn(const QString& text)
{
    Dialogs::current().messageBox(this, text, kCaption, Mb::Ok | Mb::IconWarning);
}
