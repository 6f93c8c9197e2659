/*
 * Ties each key constant to the settings store: the constant supplies section, key and default,
 * and the store does the reading and writing. No value is kept here, so each read asks the store
 * again.
 */
#include "core/shell/SettingsKeys.h"

#include "core/shell/SettingsFile.h"

QString TextSetting::defaultValue() const
{
    // A function, when set, wins over the literal: EventsLogFile carries both, so its default is
    // the application data folder plus "/log.txt", worked out at each call. The literal is decoded
    // as UTF-8, while section and key names are Latin-1.
    return computedFallback ? computedFallback() : QString::fromUtf8(fallback);
}

QString TextSetting::read(const SettingsFile& settings) const
{
    return settings.readString(sectionName(), keyName(), defaultValue());
}

QString TextSetting::read(const SettingsFile& settings, const QString& fallbackValue) const
{
    return settings.readString(sectionName(), keyName(), fallbackValue);
}

void TextSetting::write(SettingsFile& settings, const QString& value) const
{
    settings.writeString(sectionName(), keyName(), value);
}

int IntegerSetting::read(const SettingsFile& settings) const
{
    return settings.readInteger(sectionName(), keyName(), fallback);
}

int IntegerSetting::read(const SettingsFile& settings, int fallbackValue) const
{
    return settings.readInteger(sectionName(), keyName(), fallbackValue);
}

void IntegerSetting::write(SettingsFile& settings, int value) const
{
    settings.writeInteger(sectionName(), keyName(), value);
}

bool YesNoSetting::read(const SettingsFile& settings) const
{
    return settings.ReadYesNo(sectionName(), keyName(), fallback);
}

void YesNoSetting::write(SettingsFile& settings, bool value) const
{
    settings.WriteYesNo(sectionName(), keyName(), value);
}

namespace SettingsKeys {

QString eventsLogInUserFolder()
{
    return SettingsFile::applicationDataFolder() + QStringLiteral("/log.txt");
}

} // namespace SettingsKeys
