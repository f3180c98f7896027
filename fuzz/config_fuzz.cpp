// The configuration records: any text is either a record, whose JSON form reads back to the
// same record, or "use the packaged copy" with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/services/server_config.h"

namespace {

template <typename Parse>
void check(std::string_view text, Parse parse) {
    const auto first = parse(text);
    if (first.usePackagedCopy) {
        if (first.error.empty()) std::abort();
        return;
    }
    // Written and read again, the record must be stable (the second pass also settles any text
    // that was not UTF-8, which the writer replaces).
    const std::string once = framework::ToJsonText(first.record);
    const auto second = parse(once);
    if (second.usePackagedCopy) std::abort();
    const std::string twice = framework::ToJsonText(second.record);
    const auto third = parse(twice);
    if (third.usePackagedCopy || framework::ToJsonText(third.record) != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, framework::ParseCommonData);
    check(text, framework::ParseBaseData);
    return 0;
}
