// Any bytes given to the JSON sheet reader end in success or an error text;
// a sheet it accepts is printed and read back to the same sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    auto sheet = std::make_unique<SettingsSheet>();
    QString error;
    if (!SheetJson::fromJson(json, *sheet, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray printed = SheetJson::toJson(*sheet, 3, false);
    auto again = std::make_unique<SettingsSheet>();
    QString secondError;
    if (!SheetJson::fromJson(printed, *again, &secondError) || !secondError.isEmpty())
        std::abort();
    if (again->Remotes != sheet->Remotes || again->Channels != sheet->Channels ||
        again->Identifier != sheet->Identifier)
        std::abort();
    return 0;
}
