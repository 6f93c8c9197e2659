#pragma once

#include <QString>

class SettingsFile;

// One key of config.txt and what a missing key reads as. Each kind reads
// and writes its value the way the store keeps that kind.
struct TextSetting
{
    const char* section;
    const char* key;
    const char* fallback = "";
    // A default only known at run time (a path under the user's folder).
    QString (*computedFallback)() = nullptr;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    QString defaultValue() const;
    QString read(const SettingsFile& settings) const;
    // For a default the reader holds (the about box's own texts).
    QString read(const SettingsFile& settings, const QString& fallbackValue) const;
    void write(SettingsFile& settings, const QString& value) const;
};

struct IntegerSetting
{
    const char* section;
    const char* key;
    int fallback;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    int read(const SettingsFile& settings) const;
    // For a default that depends on the window (the floating remote's place).
    int read(const SettingsFile& settings, int fallbackValue) const;
    void write(SettingsFile& settings, int value) const;
};

// "Tak" or "Nie".
struct YesNoSetting
{
    const char* section;
    const char* key;
    bool fallback;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    bool read(const SettingsFile& settings) const;
    void write(SettingsFile& settings, bool value) const;
};

// Every section and key of config.txt, with the default a missing key
// gives. Section and key names are the file's and never change: files
// written by every earlier version are read with them.
namespace SettingsKeys {

QString eventsLogInUserFolder();

// The main window (written when it closes).
inline constexpr TextSetting Language{"Interfejs", "Language", "Polski"};
inline constexpr IntegerSetting Page{"Interfejs", "Zakladka", 0};
// A value below 0 is not applied.
inline constexpr IntegerSetting WindowLeft{"Interfejs", "Left", -1};
inline constexpr IntegerSetting WindowTop{"Interfejs", "Top", -1};
inline constexpr IntegerSetting WindowWidth{"Interfejs", "Width", -1};
inline constexpr IntegerSetting WindowHeight{"Interfejs", "Height", -1};
inline constexpr YesNoSetting WindowMaximized{"Interfejs", "Zmaksymalizowany", false};

// The file dialogs' folders.
inline constexpr TextSetting OpenFolder{"Katalogi", "OdczytQel"};
inline constexpr TextSetting SaveFolder{"Katalogi", "ZapisQel"};

// The options dialog.
inline constexpr YesNoSetting AutoConnect{"Automatyzacja", "Autopolaczenie", true};
inline constexpr YesNoSetting LoadEepromAfterConnect{"Automatyzacja", "LadujNastawyEprom", true};
inline constexpr YesNoSetting SearchAfterLoad{"Automatyzacja", "OtworzOknoWyszukiwaniaPlikowNastaw", true};
inline constexpr YesNoSetting AutoSave{"Automatyzacja", "ZapiszZmianyNatychmiast", true};
inline constexpr YesNoSetting BackupReads{"Automatyzacja", "KopiaOdczytu", true};
inline constexpr TextSetting DefaultSettingsFile{"Automatyzacja", "NastawyDomyslne"};
inline constexpr YesNoSetting LoadDefaultFileAtStart{"Automatyzacja", "LadujNastawyDomyslne", false};
inline constexpr YesNoSetting LogEvents{"Zdarzenia", "Rejestracja", true};
inline constexpr TextSetting EventsLogFile{"Zdarzenia", "PlikZdarzen", "", &eventsLogInUserFolder};
inline constexpr IntegerSetting MaxEvents{"Zdarzenia", "IloscZdarzen", 5000};
inline constexpr TextSetting SoundFile{"Dzwieki", "PlikDzwiekowy"};
inline constexpr IntegerSetting EventSound{"Dzwieki", "RodzajDzwieku", 1};
inline constexpr TextSetting PrintFontName{"Drukowanie", "CzcionkaNazwa"};
inline constexpr TextSetting PrintFontSize{"Drukowanie", "CzcionkaRozmiar"};

// The events page's toggles. The first showing reads the archived events
// back only when logging was asked for in so many words: there a missing
// key is no.
inline constexpr YesNoSetting LogEventsAtStart{"Zdarzenia", "Rejestracja", false};
inline constexpr YesNoSetting ShowArchivedEvents{"Automatyzacja", "PokazZdarzeniaArchiwalne", true};
// "1" or "0", not "Tak"/"Nie".
inline constexpr IntegerSetting ScrollEvents{"Zdarzenia", "PrzewijajZdarzenia", 1};

// The virtual remote: its name and button masks (written when the main
// window closes), its window's opacity (the key without a name) and place.
inline constexpr TextSetting RemoteName{"Pilot", "Nazwa"};
inline constexpr IntegerSetting RemoteButtonMasks[4] = {{"Pilot", "Przycisk1", 0},
                                                        {"Pilot", "Przycisk2", 0},
                                                        {"Pilot", "Przycisk3", 0},
                                                        {"Pilot", "Przycisk4", 0}};
inline constexpr IntegerSetting RemoteOpacity{"Pilot", "", 100};
// A missing place is this far from the main window's corner.
inline constexpr IntegerSetting RemoteWindowLeft{"Pilot Wirtualny", "Left", 200};
inline constexpr IntegerSetting RemoteWindowTop{"Pilot Wirtualny", "Top", 100};

// The search's folders: keys "0", "1", ... in this section.
inline constexpr const char* SearchFoldersSection = "WyszukiwanePliki";

// Where the update check and the about box look (none written by the
// program). An empty maker's text keeps the about box's own.
inline constexpr TextSetting UpdateServer{"Aktualizacje", "Serwer"};
inline constexpr TextSetting MakerAddress{"OProgramie", "Adres"};
inline constexpr TextSetting MakerPhone{"OProgramie", "Telefon"};
inline constexpr TextSetting MakerEmail{"OProgramie", "Email"};
inline constexpr TextSetting Author1{"OProgramie", "Autor1"};
inline constexpr TextSetting Author2{"OProgramie", "Autor2"};
inline constexpr TextSetting AuthorsPage{"OProgramie", "StronaAutorow"};

} // namespace SettingsKeys
