#pragma once
// Entries of the platform record written by the stand-ins.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::sdk {

// "ads": {"network": slot name, "kind": "interstitial" | "rewarded" | "banner", "op": "request" |
// "load" | "fail" | "show" | "finish" | "reward" | "close" | ...} plus details.
void RecordAd(const std::string& serviceKey, const std::string& kind, const std::string& op, nlohmann::json extra = nullptr);
// "sdk": {"service": key, "op": call} plus details, for everything that is not an ad.
void RecordCall(const std::string& serviceKey, const std::string& op, nlohmann::json extra = nullptr);
// "toasts": {"text": ...}.
void RecordToast(const std::string& text);

}  // namespace engine::sdk
