#include "framework/services/game_analytics_handler_halvex.h"

#include "engine/platform/analytics_sdk.h"

namespace framework {

RR_REGISTER(GameAnalytics_Handler_Halvex) {
    r.Op("TrackCustomEvent", static_cast<void (GameAnalytics_Handler_Halvex::*)(const std::string&)>(
                                 &GameAnalytics_Handler_Halvex::TrackCustomEvent));
}

void GameAnalytics_Handler_Halvex::Start() { engine::analytics::GameAnalytics::Get().Initialize(); }

void GameAnalytics_Handler_Halvex::TrackCustomEvent(const std::string& page) {
    engine::analytics::GameAnalytics::Get().NewDesignEvent(page);
}

void GameAnalytics_Handler_Halvex::TrackCustomEvent(const std::string& page, int levelNo) {
    engine::analytics::GameAnalytics::Get().NewDesignEvent(page, static_cast<float>(levelNo));
}

}  // namespace framework
