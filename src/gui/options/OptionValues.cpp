/*
 * Maps the options between the settings store and an OptionValues. read() fills every field from a
 * group and key, passing a default for most of them, and write() puts the same fields back under
 * the same keys. The two have to stay in step: a field handled in one and not the other would
 * either be lost between runs or be saved without being read.
 */
#include "gui/options/OptionValues.h"

#include "core/shell/SettingsFile.h"

namespace {

// Group names as they stand in the store. Changing the spelling of one would make read() miss the
// values saved under it and fall back to defaults.
const QString Automation = QStringLiteral("Automatyzacja");
const QString Events = QStringLiteral("Zdarzenia");
const QString Sounds = QStringLiteral("Dzwieki");
const QString Printing = QStringLiteral("Drukowanie");

} // namespace

OptionValues OptionValues::read(const SettingsFile& s)
{
    OptionValues v;
    // The default path is built at run time from the application data folder, so it cannot be a
    // field initialiser in the struct.
    v.eventsLogFile = s.readString(Events, QStringLiteral("PlikZdarzen"),
                                   SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt"));
    v.soundFile = s.readString(Sounds, QStringLiteral("PlikDzwiekowy"));
    // 1 is Options::SystemSpeaker. The value is taken as stored, with no range check here.
    v.eventSound = s.readInteger(Sounds, QStringLiteral("RodzajDzwieku"), 1);
    v.printFontName = s.readString(Printing, QStringLiteral("CzcionkaNazwa"));
    v.printFontSize = s.readString(Printing, QStringLiteral("CzcionkaRozmiar"));
    v.autoConnect = s.ReadYesNo(Automation, QStringLiteral("Autopolaczenie"), true);
    v.loadEepromAfterConnect = s.ReadYesNo(Automation, QStringLiteral("LadujNastawyEprom"), true);
    v.searchAfterLoad = s.ReadYesNo(Automation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw"), true);
    v.autoSave = s.ReadYesNo(Automation, QStringLiteral("ZapiszZmianyNatychmiast"), true);
    v.backupReads = s.ReadYesNo(Automation, QStringLiteral("KopiaOdczytu"), true);
    v.defaultSettingsFile = s.readString(Automation, QStringLiteral("NastawyDomyslne"));
    v.loadDefaultFileAtStart = s.ReadYesNo(Automation, QStringLiteral("LadujNastawyDomyslne"), false);
    v.logEvents = s.ReadYesNo(Events, QStringLiteral("Rejestracja"), true);
    // The same 5000 is the field's initialiser and the fallback in TOptionsForm::shownValues();
    // change the three together.
    v.maxEvents = s.readInteger(Events, QStringLiteral("IloscZdarzen"), 5000);
    return v;
}

void OptionValues::write(SettingsFile& s) const
{
    s.writeString(Events, QStringLiteral("PlikZdarzen"), eventsLogFile);
    s.writeString(Sounds, QStringLiteral("PlikDzwiekowy"), soundFile);
    // May be -1 when no sound is selected; it is written as it is.
    s.writeInteger(Sounds, QStringLiteral("RodzajDzwieku"), eventSound);
    s.writeString(Printing, QStringLiteral("CzcionkaNazwa"), printFontName);
    s.writeString(Printing, QStringLiteral("CzcionkaRozmiar"), printFontSize);
    s.WriteYesNo(Automation, QStringLiteral("Autopolaczenie"), autoConnect);
    s.WriteYesNo(Automation, QStringLiteral("LadujNastawyEprom"), loadEepromAfterConnect);
    s.WriteYesNo(Automation, QStringLiteral("OtworzOknoWyszukiwaniaPlikowNastaw"), searchAfterLoad);
    s.writeString(Automation, QStringLiteral("NastawyDomyslne"), defaultSettingsFile);
    s.WriteYesNo(Automation, QStringLiteral("LadujNastawyDomyslne"), loadDefaultFileAtStart);
    s.WriteYesNo(Automation, QStringLiteral("ZapiszZmianyNatychmiast"), autoSave);
    s.WriteYesNo(Automation, QStringLiteral("KopiaOdczytu"), backupReads);
    s.WriteYesNo(Events, QStringLiteral("Rejestracja"), logEvents);
    s.writeInteger(Events, QStringLiteral("IloscZdarzen"), maxEvents);
}
