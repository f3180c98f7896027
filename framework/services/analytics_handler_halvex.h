#pragma once
// The page-event fan-out: every event goes to Crashlytics, Facebook app events, the engine's
// analytics and GameAnalytics, in that order, under the same name.
#include <cstdint>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/service_ports.h"

namespace framework {

class AnalyticsHandler_Halvex : public engine::MonoBehaviour, public AnalyticsPort {
    RR_COMPONENT(AnalyticsHandler_Halvex, engine::MonoBehaviour)
public:
    // The member's name is the event's name.
    enum class Page : std::int32_t {
        Menu_Page = 0,
        Game_Page = 1,
        Level_Completed = 2,
        Level_Failed = 3,
        Pause_To_Home = 4,
        Revive_Clicked = 5,
        Revive_Success = 6,
        HalvexAd_Clicked = 7,
        None = 8,
    };
    static const char* PageName(Page page);

    static inline engine::StaticInstance<AnalyticsHandler_Halvex> Instance;
    void Awake() override { Instance = this; }
    // Adds the back-ends that the object was built without.
    void Start() override;

    void SetReachedPage(Page page);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page, int levelNo);

    void HubSetReachedPage(std::int32_t page) override { SetReachedPage(static_cast<Page>(page)); }
    void HubSetReachedPage(std::int32_t page, int levelNo) override { SetReachedPage(static_cast<Page>(page), levelNo); }
    void HubSetReachedPage(const std::string& pageName) override { SetReachedPage(pageName); }
    void HubSetReachedPage(const std::string& pageName, int levelNo) override { SetReachedPage(pageName, levelNo); }
};

}  // namespace framework
