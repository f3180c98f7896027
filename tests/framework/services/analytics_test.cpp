// Page events fan out to the four back-ends in order; design events reach GameAnalytics only.
#include "framework/hub/plugin_manager.h"
#include "framework/services/analytics_handler_halvex.h"
#include "framework/services/facebook_handler_halvex.h"
#include "framework/services/game_analytics_handler_halvex.h"
#include "services_test_support.h"

namespace servicestest {
namespace {

using nlohmann::json;
using Page = framework::AnalyticsHandler_Halvex::Page;

class Analytics : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Start(true);
        framework::FacebookHandler_Halvex::Instance->Initialize();
        Sdk().clear();
    }
    // The event entries only (not the SDKs' other calls), in the order they arrived.
    static std::vector<json> Events() {
        std::vector<json> out;
        for (const json& e : Sdk())
            if (e.contains("event")) out.push_back(e);
        return out;
    }
};

TEST_F(Analytics, PageEventReachesFourBackEndsInOrder) {
    framework::PluginManager::Instance->SetReachedPage(int(Page::Level_Completed));
    auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (json{{"sdk", "crashlytics"}, {"event", "Level_Completed"}, {"attributes", {{"samba", "samba"}}}}));
    EXPECT_EQ(events[1], (json{{"sdk", "facebook"}, {"event", "Level_Completed"}, {"valueToSum", 1.0}, {"parameters", json::object()}}));
    EXPECT_EQ(events[2], (json{{"sdk", "engineanalytics"}, {"event", "Level_Completed"}, {"data", json::object()}}));
    EXPECT_EQ(events[3], (json{{"sdk", "gameanalytics"}, {"event", "Level_Completed"}}));
}

TEST_F(Analytics, LevelNumberTravelsAsEachBackEndTakesIt) {
    framework::PluginManager::Instance->SetReachedPage("Level_Failed", 7);
    auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["attributes"], (json{{"Level_Failed", "7"}}));
    EXPECT_EQ(events[1]["parameters"], (json{{"Level_Failed", 7}}));
    EXPECT_EQ(events[2]["data"], (json{{"Level_Failed", 7}}));
    EXPECT_TRUE(events[2]["data"]["Level_Failed"].is_number_integer());
    EXPECT_EQ(events[3]["value"], 7.0);
    EXPECT_TRUE(events[3]["value"].is_number_float());
}

TEST_F(Analytics, EveryPageGoesOutUnderItsMemberName) {
    const std::pair<Page, const char*> pages[] = {
        {Page::Menu_Page, "Menu_Page"},         {Page::Game_Page, "Game_Page"},
        {Page::Level_Completed, "Level_Completed"}, {Page::Level_Failed, "Level_Failed"},
        {Page::Pause_To_Home, "Pause_To_Home"}, {Page::Revive_Clicked, "Revive_Clicked"},
        {Page::Revive_Success, "Revive_Success"}, {Page::HalvexAd_Clicked, "HalvexAd_Clicked"},
        {Page::None, "None"},
    };
    for (auto [page, name] : pages) {
        Sdk().clear();
        framework::AnalyticsHandler_Halvex::Instance->SetReachedPage(page);
        for (const json& e : Events()) EXPECT_EQ(e["event"], name);
    }
}

TEST_F(Analytics, FacebookEventsWaitForItsSdk) {
    engine::facebook::FB::Install(nullptr);  // an SDK that never initialises
    framework::AnalyticsHandler_Halvex::Instance->SetReachedPage(std::string("Star_Rating"));
    std::vector<std::string> sdks;
    for (const json& e : Events()) sdks.push_back(e["sdk"]);
    EXPECT_EQ(sdks, (std::vector<std::string>{"crashlytics", "engineanalytics", "gameanalytics"}));
}

TEST_F(Analytics, DesignEventsReachGameAnalyticsOnly) {
    framework::GameAnalytics_Handler_Halvex::Instance->TrackCustomEvent("Menu:Play");
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (json{{"sdk", "gameanalytics"}, {"event", "Menu:Play"}}));
}

// A hub object built with only the fan-out and the bridge gets the back-ends and the reminders
// it needs.
TEST_F(ServicesTest, ShortServiceListIsCompletedByTheServices) {
    services = {"GameDataHandler", "HalvexLibHandler_Halvex", "AnalyticsHandler_Halvex", "MainThread"};
    Start(true);
    framework::FacebookHandler_Halvex::Instance->Initialize();
    Sdk().clear();
    framework::PluginManager::Instance->SetReachedPage(int(Page::Level_Failed));
    std::vector<std::string> sdks;
    for (const json& e : Sdk())
        if (e.contains("event")) sdks.push_back(e["sdk"]);
    EXPECT_EQ(sdks, (std::vector<std::string>{"crashlytics", "facebook", "engineanalytics", "gameanalytics"}));
    engine::JavaRuntime::ClearCalls();
    engine::World::Get().ApplicationPause(true);
    EXPECT_EQ(PluginCalls("SetNotification").size(), 2u);
}

}  // namespace
}  // namespace servicestest
