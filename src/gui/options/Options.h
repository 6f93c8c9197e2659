#pragma once

#include <QString>

// The live options, as the options dialog shows them (which after OK or
// Cancel is what the settings store holds).
struct Options
{
    enum EventSound
    {
        NoSound = 0,
        SystemSpeaker = 1,
        SoundFile = 2
    };

    bool autoConnect = true;             // "Po starcie programu połącz z urządzeniem"
    bool loadEepromAfterConnect = true;  // "Ładuj dane EEPROM przy starcie programu"
    bool searchAfterLoad = true;         // "Po wczytaniu danych przejdź do okna wyszukiwania plików"
    bool loadDefaultFileAtStart = false; // "Wczytaj dane z poniższego pliku przy starcie programu"
    QString defaultSettingsFile;
    bool autoSave = true;  // "Natychmiast zapisuj zmienione dane w odbiorniku"
    bool logEvents = true; // "Zapisuj zdarzenia do pliku"
    QString eventsLogFile;
    int maxEvents = 5000;           // the field's number; 5000 when it is not one
    int eventSound = SystemSpeaker; // -1 when none is selected
    QString soundFile;
    QString printFontName;
    QString printFontSize;
};
