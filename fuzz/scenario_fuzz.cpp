// A scenario file: any text is refused with a one-line reason or accepted, and what the runner
// reads from an accepted file before its first step reads without throwing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/scenario/scenario_file.h"
#include "engine/platform/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json file;
    std::string why;
    if (!app::scenario::ParseScenario(text, file, why)) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const double dt = file.value("frame_dt", 1.0 / 60.0);
    if (!(dt > 0 && dt <= 1)) std::abort();
    (void)file.value("online", true);
    (void)file.value("start", std::string("boot"));
    const nlohmann::json steps = file.value("steps", nlohmann::json::array());
    if (!steps.is_array()) std::abort();
    // The report quotes steps and stored strings back, whatever bytes they hold.
    for (const nlohmann::json& step : steps) (void)engine::DumpJson(step);
    (void)engine::DumpJson(file, 2);
    return 0;
}
