#include "engine/sdk/stand_in_behaviour.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/platform/settings.h"

namespace engine::sdk {
namespace {
struct Names {
    const char* key;
    const char* display;
    const char* slot;  // the ad slot's name, or ""
};
const Names kNames[] = {
    {"admob", "AdMob", "ADMOB"},           {"engineads", "Engine Ads", "ENGINE"},
    {"vungle", "Vungle", "VUNGLE"},        {"ironsource", "ironSource", "IRONSOURCE"},
    {"audience", "Audience Network", "FACEBOOK"}, {"applovin", "AppLovin", "APPLOVIN"},
    {"facebook", "Facebook", ""},          {"twitter", "Twitter", ""},
    {"gameservice", "Play Games", ""},     {"push", "OneSignal", ""},
    {"gameanalytics", "GameAnalytics", ""}, {"crashlytics", "Crashlytics", ""},
    {"engineanalytics", "Engine Analytics", ""},
};
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

Behaviour BehaviourOf(const std::string& service) {
    const std::string p = "sdk." + service + ".";
    Behaviour b;
    b.fill = Settings::GetBool(p + "fill", true);
    b.latency = std::max(0.0f, Settings::GetFloat(p + "latency", 0.5f));
    b.outcome = Settings::GetString(p + "outcome", "complete");
    b.worker = Settings::GetString(p + "thread", "main") == "worker";
    b.duration = std::max(0.0f, Settings::GetFloat(p + "duration", 3.0f));
    return b;
}

std::string ServiceKey(const std::string& name) {
    for (const Names& n : kNames)
        if (name == n.key || (n.slot[0] && name == n.slot) || lower(name) == lower(n.display)) return n.key;
    return {};
}

std::string DisplayName(const std::string& serviceKey) {
    for (const Names& n : kNames)
        if (serviceKey == n.key) return n.display;
    return serviceKey;
}

}  // namespace engine::sdk
