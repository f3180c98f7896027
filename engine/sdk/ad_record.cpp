#include "engine/sdk/ad_record.h"

#include "engine/platform/platform_record.h"
#include "engine/sdk/stand_in_behaviour.h"

namespace engine::sdk {

void RecordAd(const std::string& serviceKey, const std::string& kind, const std::string& op, nlohmann::json extra) {
    nlohmann::json e = {{"network", SlotName(serviceKey)}, {"kind", kind}, {"op", op}};
    if (extra.is_object()) e.update(extra);
    PlatformRecord::Add("ads", std::move(e));
}

void RecordCall(const std::string& serviceKey, const std::string& op, nlohmann::json extra) {
    nlohmann::json e = {{"service", serviceKey}, {"op", op}};
    if (extra.is_object()) e.update(extra);
    PlatformRecord::Add("sdk", std::move(e));
}

void RecordToast(const std::string& text) { PlatformRecord::Add("toasts", {{"text", text}}); }

}  // namespace engine::sdk
