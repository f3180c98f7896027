// A level file: any text is either refused with a reason or read into a level within the limits
// the builder relies on (no list longer than a level may have, every placement on the line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/level/level_data.h"
#include "engine/platform/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json j;
    std::string why;
    if (!engine::ParseJson(text, j, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    content::LevelData level;
    if (!content::ParseLevel(j, level, why)) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        (void)engine::DumpJson(j);
        return 0;
    }
    if (level.track.empty() || level.track.size() > 200 || level.stations.size() > 40 ||
        level.checkpoints.size() > 200 || level.speedSigns.size() > 200 || level.title.size() > 120)
        std::abort();
    for (const auto& c : level.checkpoints)
        if (!(c.where.at >= 0 && c.where.at <= 100000)) std::abort();
    return 0;
}
