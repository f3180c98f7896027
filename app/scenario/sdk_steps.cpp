// The "sdk" step, which changes a platform stand-in's behaviour from then on, and the report's
// sections of what the platform services were asked: "native" (every Java call, the plugin's
// included), "ads", "analytics", "toasts" and "sdk" (social, game service, push and SDK set-up).
#include <nlohmann/json.hpp>

#include "app/scenario/registry.h"
#include "engine/platform/platform_record.h"
#include "engine/platform/settings.h"
#include "engine/sdk/stand_in_behaviour.h"

namespace app::scenario {
namespace {
// Checks one value of a "set"; the behaviour keys have fixed kinds, the others (user names,
// addresses, outcomes of single steps) are plain values.
bool validValue(const std::string& key, const nlohmann::json& v, std::string& why) {
    if (key == "fill" && !v.is_boolean()) why = "sdk fill is true or false";
    else if ((key == "latency" || key == "duration") && !(v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 86400))
        why = "sdk " + key + " is seconds from 0 to 86400";
    else if (key == "thread" && !(v.is_string() && (v == "main" || v == "worker"))) why = "sdk thread is \"main\" or \"worker\"";
    else if (key == "outcome" && !v.is_string()) why = "sdk outcome is a text";
    else if (!v.is_primitive() && !v.is_array()) why = "sdk " + key + " is a plain value";
    return why.empty();
}

bool applyOne(const nlohmann::json& v, std::string& why) {
    if (!v.is_object() || !v.contains("service") || !v["service"].is_string() || !v.contains("set") || !v["set"].is_object()) {
        why = R"(sdk wants {"service": NAME, "set": {...}})";
        return false;
    }
    const std::string name = v["service"].get<std::string>();
    const std::string key = engine::sdk::ServiceKey(name);
    if (key.empty()) {
        why = "sdk: no stand-in is called " + name;
        return false;
    }
    for (auto it = v["set"].begin(); it != v["set"].end(); ++it)
        if (!validValue(it.key(), it.value(), why)) return false;
    for (auto it = v["set"].begin(); it != v["set"].end(); ++it) engine::Settings::Set("sdk." + key + "." + it.key(), it.value());
    return true;
}
}  // namespace

void RegisterSdkSteps() {
    RegisterStep("sdk", [](Run&, const nlohmann::json& v, std::string& why) {
        if (v.is_array()) {
            for (const auto& one : v)
                if (!applyOne(one, why)) return false;
            return true;
        }
        return applyOne(v, why);
    });
    for (const char* key : {"native", "ads", "analytics", "toasts", "sdk"})
        RegisterSection(key, [section = std::string(key)] { return engine::PlatformRecord::Section(section); });
}

}  // namespace app::scenario
