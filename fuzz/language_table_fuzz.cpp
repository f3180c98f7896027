// The language table: any text gives languages named by the header's cells (upper-cased,
// trimmed), one per cell after the first, and every lookup answers without reading outside it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/localization/language.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto languages = game::Localization::ParseLanguageTable(std::string(text));
    const std::string_view header = text.substr(0, text.find('\n'));
    std::size_t cells = 1;
    for (char c : header) cells += c == '\t';
    if (languages.size() != cells - 1) std::abort();
    for (const auto& language : languages) {
        for (char c : language.name)
            if (std::islower(static_cast<unsigned char>(c))) std::abort();
        (void)language.ValueOfKey("");
        (void)language.ValueOfKey(std::string(text.substr(0, 16)));
    }
    return 0;
}
