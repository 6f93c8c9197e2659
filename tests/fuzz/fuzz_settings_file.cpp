// Any bytes given to the settings store load without harm; what it writes
// reads back to the same text once the input has been normalised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/shell/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SettingsFile first;
    first.loadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : first.sections())
        for (const QString& key : first.sectionKeys(section)) {
            (void)first.readInteger(section, key, 0);
            (void)first.ReadYesNo(section, key, false);
            if (!first.hasKey(section, key))
                std::abort();
        }
    SettingsFile second;
    second.loadFromBytes(first.toBytes());
    SettingsFile third;
    third.loadFromBytes(second.toBytes());
    if (third.toBytes() != second.toBytes())
        std::abort();
    return 0;
}
