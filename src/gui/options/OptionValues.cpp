#include "gui/options/OptionValues.h"

#include "core/shell/SettingsKeys.h"

OptionValues OptionValues::read(const SettingsFile& s)
{
    using namespace SettingsKeys;
    OptionValues v;
    v.eventsLogFile = EventsLogFile.read(s);
    v.soundFile = SoundFile.read(s);
    v.eventSound = EventSound.read(s);
    v.printFontName = PrintFontName.read(s);
    v.printFontSize = PrintFontSize.read(s);
    v.autoConnect = AutoConnect.read(s);
    v.loadEepromAfterConnect = LoadEepromAfterConnect.read(s);
    v.searchAfterLoad = SearchAfterLoad.read(s);
    v.autoSave = AutoSave.read(s);
    v.backupReads = BackupReads.read(s);
    v.defaultSettingsFile = DefaultSettingsFile.read(s);
    v.loadDefaultFileAtStart = LoadDefaultFileAtStart.read(s);
    v.logEvents = LogEvents.read(s);
    v.maxEvents = MaxEvents.read(s);
    return v;
}

void OptionValues::write(SettingsFile& s) const
{
    // In this order: a fresh store gets its sections in it.
    using namespace SettingsKeys;
    EventsLogFile.write(s, eventsLogFile);
    SoundFile.write(s, soundFile);
    EventSound.write(s, eventSound);
    PrintFontName.write(s, printFontName);
    PrintFontSize.write(s, printFontSize);
    AutoConnect.write(s, autoConnect);
    LoadEepromAfterConnect.write(s, loadEepromAfterConnect);
    SearchAfterLoad.write(s, searchAfterLoad);
    DefaultSettingsFile.write(s, defaultSettingsFile);
    LoadDefaultFileAtStart.write(s, loadDefaultFileAtStart);
    AutoSave.write(s, autoSave);
    BackupReads.write(s, backupReads);
    LogEvents.write(s, logEvents);
    MaxEvents.write(s, maxEvents);
}
