#include "framework/services/engine_analytics_handler_halvex.h"

#include "engine/platform/analytics_sdk.h"

namespace framework {

RR_REGISTER(EngineAnalyticsHandler_Halvex) {
    r.Op("TrackEvent", static_cast<void (EngineAnalyticsHandler_Halvex::*)(const std::string&)>(
                           &EngineAnalyticsHandler_Halvex::TrackEvent));
}

void EngineAnalyticsHandler_Halvex::TrackEvent(const std::string& page) {
    engine::analytics::EngineAnalytics::Get().CustomEvent(page);
}

void EngineAnalyticsHandler_Halvex::TrackEvent(const std::string& page, int levelNo) {
    engine::analytics::EngineAnalytics::Get().CustomEvent(page, {{page, levelNo}});
}

}  // namespace framework
