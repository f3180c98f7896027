#include "app/scenario/scenario_file.h"

#include <nlohmann/json.hpp>

#include "engine/platform/device_clock.h"
#include "engine/platform/json_text.h"

namespace app::scenario {

bool CheckScenario(const nlohmann::json& file, std::string& why) {
    if (!file.is_object()) {
        why = "must hold a JSON object";
        return false;
    }
    auto wrong = [&](const char* key, const char* what) {
        why = std::string("\"") + key + "\" must be " + what;
        return false;
    };
    if (file.contains("steps") && !file["steps"].is_array()) return wrong("steps", "a list");
    if (file.contains("frame_dt") &&
        !(file["frame_dt"].is_number() && file["frame_dt"].get<double>() > 0 && file["frame_dt"].get<double>() <= 1))
        return wrong("frame_dt", "seconds above 0 and at most 1");
    if (file.contains("clock") &&
        (!file["clock"].is_string() || !engine::DeviceClock::Parse(file["clock"].get<std::string>())))
        return wrong("clock", "a local date and time like 2026-12-23T10:00:00");
    if (file.contains("online") && !file["online"].is_boolean()) return wrong("online", "true or false");
    if (file.contains("start") && !file["start"].is_string()) return wrong("start", "\"boot\" or a scene name");
    if (file.contains("settings") && !file["settings"].is_object()) return wrong("settings", "an object of dotted keys");
    if (file.contains("store") && !file["store"].is_object()) return wrong("store", "an object of keys and values");
    return true;
}

bool ParseScenario(std::string_view text, nlohmann::json& out, std::string& why) {
    if (!engine::ParseJson(text, out, why)) return false;
    return CheckScenario(out, why);
}

bool LoadScenarioFile(const std::string& path, nlohmann::json& out, std::string& why) {
    if (!engine::ReadJsonFile(path, out, why)) {
        why = "scenario file " + why;
        return false;
    }
    if (!CheckScenario(out, why)) {
        why = "scenario file " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app::scenario
