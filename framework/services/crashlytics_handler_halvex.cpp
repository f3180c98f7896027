/*
 * Passes page events to the Crashlytics SDK as custom events, each with a single text attribute.
 */
#include "framework/services/crashlytics_handler_halvex.h"

#include "engine/platform/analytics_sdk.h"

namespace framework {

RR_REGISTER(CrashlyticsHandler_Halvex) {
    r.Op("TrackCustomEvent", static_cast<void (CrashlyticsHandler_Halvex::*)(const std::string&)>(
                                 &CrashlyticsHandler_Halvex::TrackCustomEvent));
}

void CrashlyticsHandler_Halvex::TrackCustomEvent(const std::string& page) {
    engine::analytics::Crashlytics::Get().LogCustom(page, {{"samba", "samba"}});
}

void CrashlyticsHandler_Halvex::TrackCustomEvent(const std::string& page, int levelNo) {
    // For page "Level_Failed" and level 7 the attribute is "Level_Failed" = "7"; the level is sent
    // as text.
    engine::analytics::Crashlytics::Get().LogCustom(page, {{page, std::to_string(levelNo)}});
}

}  // namespace framework
