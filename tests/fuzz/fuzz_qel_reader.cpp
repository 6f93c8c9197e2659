// Any bytes given to the settings-file reader end in success or an error
// text; a file it accepts is written and read back to the same sheet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.qel");
    SettingsSheet sheet;
    QelFileReader reader;
    if (!reader.readData(bytes, name, sheet)) {
        if (!reader.errorString().endsWith(QStringLiteral("\r\nNazwa pliku: fuzz.qel")))
            std::abort();
        return 0;
    }
    const QByteArray written = QelFileWriter::toBytes(sheet);
    SettingsSheet again;
    QelFileReader second;
    if (!second.readData(written, name, again))
        std::abort();
    if (again.Remotes != sheet.Remotes || again.Channels != sheet.Channels ||
        again.Identifier != sheet.Identifier)
        std::abort();
    return 0;
}
