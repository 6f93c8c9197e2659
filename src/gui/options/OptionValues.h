#pragma once

#include <QString>

class SettingsFile;

// The options of the options dialog as plain values: what the store holds,
// what the dialog edits a copy of, what Options hands to the program.
struct OptionValues
{
    bool autoConnect = true;             // "Po starcie programu połącz z urządzeniem"
    bool loadEepromAfterConnect = true;  // "Ładuj dane EEPROM przy starcie programu"
    bool searchAfterLoad = true;         // "Po wczytaniu danych przejdź do okna wyszukiwania plików"
    bool loadDefaultFileAtStart = false; // "Wczytaj dane z poniższego pliku przy starcie programu"
    QString defaultSettingsFile;
    bool autoSave = true;    // "Natychmiast zapisuj zmienione dane w odbiorniku"
    bool backupReads = true; // "Zachowuj kopię każdego odczytu odbiornika (100 ostatnich)"
    bool logEvents = true;   // "Zapisuj zdarzenia do pliku"
    QString eventsLogFile;
    int maxEvents = 5000;
    int eventSound = 1; // Options::EventSound; -1 when none is selected
    QString soundFile;
    QString printFontName;
    QString printFontSize;

    bool operator==(const OptionValues&) const = default;

    // The store's keys (SettingsKeys gives their defaults for a fresh store).
    static OptionValues read(const SettingsFile& settings);
    // Into the store's memory; writing the file is the caller's.
    void write(SettingsFile& settings) const;
};
