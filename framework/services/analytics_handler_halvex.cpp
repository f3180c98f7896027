/*
 * Sends one page event to four analytics back-ends. A Page value is first turned into its name,
 * and the overloads taking a string then pass that name, with or without a level, to each back-end
 * that has a live instance. Start adds the back-end components the object lacks. Events are not
 * queued, so one sent before a back-end is live does not reach it later.
 */
#include "framework/services/analytics_handler_halvex.h"

#include "framework/services/crashlytics_handler_halvex.h"
#include "framework/services/engine_analytics_handler_halvex.h"
#include "framework/services/facebook_handler_halvex.h"
#include "framework/services/game_analytics_handler_halvex.h"
#include "framework/services/service_companions.h"

namespace framework {

// SetReachedPage is overloaded, so the cast picks the version taking only a page name; that is the
// one reachable by operation name.
RR_REGISTER(AnalyticsHandler_Halvex) {
    r.Op("SetReachedPage", static_cast<void (AnalyticsHandler_Halvex::*)(const std::string&)>(
                               &AnalyticsHandler_Halvex::SetReachedPage));
}

void AnalyticsHandler_Halvex::Start() {
    // These strings are looked up as class names, so renaming a back-end class means changing its
    // entry here.
    for (const char* backEnd : {"CrashlyticsHandler_Halvex", "FacebookHandler_Halvex", "EngineAnalyticsHandler_Halvex",
                                "GameAnalytics_Handler_Halvex"})
        EnsureService(*gameObject(), backEnd);
}

const char* AnalyticsHandler_Halvex::PageName(Page page) {
    switch (page) {
        case Page::Menu_Page: return "Menu_Page";
        case Page::Game_Page: return "Game_Page";
        case Page::Level_Completed: return "Level_Completed";
        case Page::Level_Failed: return "Level_Failed";
        case Page::Pause_To_Home: return "Pause_To_Home";
        case Page::Revive_Clicked: return "Revive_Clicked";
        case Page::Revive_Success: return "Revive_Success";
        case Page::HalvexAd_Clicked: return "HalvexAd_Clicked";
        case Page::None: return "None";
    }
    // A value outside the enumeration is written as its number, as an enum's name would be.
    return nullptr;
}

namespace {
// Covers the null that PageName returns for an unknown value, from which a std::string must not be
// built: 4 gives "Pause_To_Home", while 12 gives "12".
std::string NameOf(AnalyticsHandler_Halvex::Page page) {
    const char* name = AnalyticsHandler_Halvex::PageName(page);
    return name ? std::string(name) : std::to_string(static_cast<std::int32_t>(page));
}
}  // namespace

// NameOf returns a std::string, which selects the string overload; the call therefore does not
// recurse.
void AnalyticsHandler_Halvex::SetReachedPage(Page page) { SetReachedPage(NameOf(page)); }
void AnalyticsHandler_Halvex::SetReachedPage(Page page, int levelNo) { SetReachedPage(NameOf(page), levelNo); }

// A back-end whose component is missing is skipped; the others still receive the event.
void AnalyticsHandler_Halvex::SetReachedPage(const std::string& page) {
    if (CrashlyticsHandler_Halvex* c = CrashlyticsHandler_Halvex::Instance) c->TrackCustomEvent(page);
    if (FacebookHandler_Halvex* f = FacebookHandler_Halvex::Instance) f->LogEvent(page);
    if (EngineAnalyticsHandler_Halvex* e = EngineAnalyticsHandler_Halvex::Instance) e->TrackEvent(page);
    if (GameAnalytics_Handler_Halvex* g = GameAnalytics_Handler_Halvex::Instance) g->TrackCustomEvent(page);
}

// The level travels as a separate argument, so the event keeps the same name at each level and can
// be counted across them.
void AnalyticsHandler_Halvex::SetReachedPage(const std::string& page, int levelNo) {
    if (CrashlyticsHandler_Halvex* c = CrashlyticsHandler_Halvex::Instance) c->TrackCustomEvent(page, levelNo);
    if (FacebookHandler_Halvex* f = FacebookHandler_Halvex::Instance) f->LogEvent(page, levelNo);
    if (EngineAnalyticsHandler_Halvex* e = EngineAnalyticsHandler_Halvex::Instance) e->TrackEvent(page, levelNo);
    if (GameAnalytics_Handler_Halvex* g = GameAnalytics_Handler_Halvex::Instance) g->TrackCustomEvent(page, levelNo);
}

}  // namespace framework
