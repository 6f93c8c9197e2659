// Any bytes given as a language file load without harm: no format message
// ends up with conversions other than its built-in text's, no message outgrows
// its capacity, the check runs through, and what is written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/language/FormatConversions.h"
#include "core/language/LanguageFile.h"
#include "core/language/LanguageFileCheck.h"
#include "core/language/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    LanguageFile texts;
    texts.loadBytes(bytes);
    (void)LanguageFileCheck::check(bytes);

    LanguageFile again;
    again.loadBytes(texts.toBytes());
    for (const LanguageEntry& e : LanguageTable::entries()) {
        if (e.kind != EntryKind::Message) {
            if (again.text(e.number) != texts.text(e.number))
                std::abort();
            continue;
        }
        const char* message = texts.message(e.number);
        if (std::strlen(message) > std::size_t(e.capacity))
            std::abort();
        if (LanguageTable::isFormat(e) &&
            !FormatConversions::sameArguments(QByteArrayView(message), QByteArrayView(e.text)))
            std::abort();
        // A backslash reads back only at the end of its line, and an escaped
        // character in a full buffer's last place loses its letter to the cut.
        const std::size_t length = std::strlen(message);
        const bool escapedLast = length == std::size_t(e.capacity) && length > 0 &&
                                 std::strchr("\a\b\f\n\r\t\v", message[length - 1]) != nullptr;
        if (!std::strchr(message, '\\') && !escapedLast && std::strcmp(again.message(e.number), message) != 0)
            std::abort();
    }
    return 0;
}
