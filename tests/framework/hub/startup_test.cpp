// The hub's start-up against a loopback endpoint server: the online sequence, the offline
// start, configuration fall-backs, the server time and the version check.
#include "app/scenario/registry.h"
#include "engine/net/net.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/internet_handler.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/packaged_assets.h"
#include "tests/framework/hub/hub_test_support.h"

namespace hubtest {
namespace {

using framework::PluginManager;
using framework::ServerDataHandler;

std::vector<std::string> RequestPaths(const std::string& base) {
    std::vector<std::string> out;
    for (const auto& e : engine::Net::RequestLog())
        out.push_back(e.url.rfind(base, 0) == 0 ? e.url.substr(base.size()) : e.url);
    return out;
}

FakeBridge* Bridge() { return engine::FindObjectOfType<FakeBridge>(); }

bool InMenu() { return engine::SceneManager::GetActiveScene().name == "Menu"; }

class StartupTest : public HubTest {
protected:
    // First MenuAds entry ADMOB, the start-up interstitial reporting back a frame later.
    void BuildWithAdmob() {
        BuildScenes([](engine::GameObject& go) {
            auto* admob = go.AddComponent<FakeAdapter>();
            admob->network = ADS::ADMOB;
            admob->reportsStartup = true;
        });
    }
};

TEST_F(StartupTest, OnlineStartRunsEveryStepInOrder) {
    server.Set("/config/BaseData.json", 200, BaseDataText({{"MenuAds", {2, 0}}}));
    BuildWithAdmob();
    ASSERT_TRUE(PumpUntil(InMenu));

    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "BaseScene", "Menu"}));
    EXPECT_EQ(RequestPaths(server.base()),
              (std::vector<std::string>{"/probe", "/time.php", "/config/CommonData.json", "/config/BaseData.json"}));
    PluginManager* hub = PluginManager::Instance;
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->isInternetAvailable);
    EXPECT_EQ(framework::FormatDateTime(hub->currentDateTime), "2021-03-05T14:07:09");
    EXPECT_EQ(ServerDataHandler::Instance->CommonData->MoreGames, "com.server.moregames");
    EXPECT_TRUE(ServerDataHandler::Instance->isInitilized);
    EXPECT_TRUE(Bridge()->dialogs.empty()) << "versions match: no update question";
    // Start-up ad prepared at AdMob, then the remaining networks and services.
    EXPECT_EQ(CallsStartingWith("ADMOB start").size(), 1u) << "the start-up request; no second start";
    EXPECT_EQ(Calls().front(), "bridge web view");
    EXPECT_EQ(engine::FindObjectOfType<FakeGameData>()->loads, 0);

    // The scenario report's sections for this run.
    app::scenario::RegisterNetSections();
    app::scenario::RegisterHubReport();
    nlohmann::json requests = app::scenario::registry().sections["requests"]();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    nlohmann::json ads = app::scenario::registry().sections["ads"]();
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[0]["kind"], "startup");
    EXPECT_EQ(ads[0]["network"], "ADMOB");
    EXPECT_EQ(ads.back()["kind"], "slots");
    EXPECT_EQ(ads.back()["interstitial"], "ADMOB") << "the start-up interstitial holds the slot";
}

TEST_F(StartupTest, OfflineStartGoesStraightToTheMenu) {
    engine::Application::SetOnline(false);
    BuildWithAdmob();
    ASSERT_TRUE(PumpUntil(InMenu));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "Menu"}));
    PluginManager* hub = PluginManager::Instance;
    EXPECT_FALSE(hub->isInternetAvailable);
    EXPECT_FALSE(ServerDataHandler::Instance->BaseData);
    EXPECT_EQ(engine::FindObjectOfType<FakeGameData>()->loads, 1);
    EXPECT_TRUE(CallsStartingWith("ADMOB").empty());
    EXPECT_EQ(framework::FormatDateTime(hub->currentDateTime), "2026-12-23T10:00:00");

    // The answer holds for the whole run, even when the network returns.
    engine::Application::SetOnline(true);
    hub->RequestInterstitial();
    hub->ShowRewardedVideoAd(framework::RewardType_Halvex::Coins);
    EXPECT_EQ(hub->LoadedAd, ADS::NONE);
    EXPECT_EQ(Bridge()->toasts, std::vector<std::string>{"Network Not Available"});
}

TEST_F(StartupTest, ProbeAnswer) {
    struct Case {
        const char* what;
        const char* key;
        std::string url;
        bool online;
    };
    const Case cases[] = {
        {"refused", "endpoints.probe", "http://127.0.0.1:9/never", false},
        {"an error status is still an answer", "endpoints.probe", server.base() + "/no-such-page", true},
        {"the scenario key wins", "hub.probeUrl", "http://127.0.0.1:9/never", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        engine::Settings::Set(c.key, c.url);
        BuildWithAdmob();
        ASSERT_TRUE(PumpUntil(InMenu));
        EXPECT_EQ(PluginManager::Instance->isInternetAvailable, c.online);
        EXPECT_EQ(scenes.size(), c.online ? 3u : 2u);
    }
}

TEST_F(StartupTest, ProbeThatTakesTooLongMeansOffline) {
    engine::Settings::Set("endpoints.probe", server.base() + "/stall");
    BuildScenes([](engine::GameObject& go) { go.GetComponent<framework::InternetHandler>()->timeOut = 0.5f; });
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil(InMenu, 1000000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
    EXPECT_TRUE(framework::InternetHandler::Instance->failed);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "Menu"}));
}

// A configuration record the server cannot supply comes from the packaged copy.
TEST_F(StartupTest, ConfigurationFallsBackToThePackagedCopy) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"server error", 500, "oops"},
        {"not JSON", 200, "<html>maintenance</html>"},
        {"JSON but not a record", 200, "[1,2,3]"},
        {"a key of the wrong kind", 200, R"({"MoreGames": 5})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        server.Set("/config/CommonData.json", c.status, c.body);
        server.Set("/config/BaseData.json", 200, BaseDataText({{"MenuAds", {7}}, {"AdsDelay", {{"AdToAdDelay", 12.5}}}}));
        BuildScenes();
        ASSERT_TRUE(PumpUntil(InMenu));
        ServerDataHandler* data = ServerDataHandler::Instance;
        ASSERT_TRUE(data->CommonData && data->BaseData);
        auto packaged = framework::ReadPackagedAsset(framework::PackagedAssetAddress("CommonData"));
        ASSERT_TRUE(packaged);
        EXPECT_EQ(data->CommonData->MoreGames, framework::ParseCommonData(*packaged).record.MoreGames);
        EXPECT_NE(data->CommonData->MoreGames, "com.server.moregames");
        // The other record still comes from the server.
        EXPECT_EQ(data->BaseData->AdsDelay.AdToAdDelay, 12.5f);
        EXPECT_EQ(PluginManager::Instance->lastShown > 12.4f, true);
        EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "BaseScene", "Menu"}))
            << "first MenuAds entry names no start-up ad: BaseScene at once";
    }
}

TEST_F(StartupTest, ServerTime) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"server time", 200, "05-03-2021#14:07:09", "2021-03-05T14:07:09"},
        {"with a line break", 200, "31-12-2020#23:59:59\n", "2020-12-31T23:59:59"},
        {"request error", 500, "05-03-2021#14:07:09", "2026-12-23T10:00:00"},
        {"not a time", 200, "<html>", "2026-12-23T10:00:00"},
        {"impossible date", 200, "31-04-2021#10:00:00", "2026-12-23T10:00:00"},
        {"missing time part", 200, "05-03-2021", "2026-12-23T10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        server.Set("/time.php", c.status, c.body);
        BuildWithAdmob();
        ASSERT_TRUE(PumpUntil([] { return engine::Net::RequestLog().size() >= 2 && engine::Net::inFlight() == 0 &&
                                          engine::Net::completionsWaiting() == 0 &&
                                          engine::SceneManager::GetActiveScene().name == "Menu"; }));
        PluginManager* hub = PluginManager::Instance;
        EXPECT_EQ(framework::FormatDateTime(hub->currentDateTime), c.expected);
    }
}

TEST_F(StartupTest, CurrentDateTimeAddsTheSecondsSinceStart) {
    BuildWithAdmob();
    PluginManager* hub = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hub = PluginManager::Instance) != nullptr; }));
    // Before the reply: the zero date plus the elapsed time.
    EXPECT_EQ(framework::FormatDateTime(hub->currentDateTime), "0001-01-01T00:00:00");
    ASSERT_TRUE(PumpUntil(InMenu));
    Frames(600);
    auto delta = hub->CurrentDateTime() - hub->currentDateTime;
    EXPECT_NEAR(std::chrono::duration<double>(delta).count(), engine::Time::realtimeSinceStartupAsDouble(), 0.01);
    EXPECT_GE(std::chrono::duration<double>(delta).count(), 10.0);
}

TEST_F(StartupTest, VersionCheck) {
    struct Case {
        const char* what;
        const char* architecture;
        nlohmann::json version;
        bool dialog;
    };
    const Case cases[] = {
        {"ARM, same version", "ARM", {{"armv7", "0.1.0"}, {"x86", "9.9"}}, false},
        {"ARM, other version", "ARM", {{"armv7", "0.2.0"}, {"x86", "0.1.0"}}, true},
        {"x86, same version", "X86", {{"armv7", "0.2.0"}, {"x86", "0.1.0"}}, false},
        {"x86, differs in case only", "X86", {{"armv7", "0.1.0"}, {"x86", "0.1.0-RC"}}, true},
        {"64-bit ARM is never checked", "AAR", {{"armv7", "0.2.0"}, {"x86", "0.2.0"}}, false},
        {"no version text for the device", "ARM", {{"armv7", ""}, {"x86", ""}}, false},
        {"architecture query failed", "", {{"armv7", "0.2.0"}, {"x86", "0.2.0"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        server.Set("/config/BaseData.json", 200, BaseDataText({{"MenuAds", {7}}, {"version", c.version}}));
        BuildScenes([&](engine::GameObject& go) { go.GetComponent<FakeBridge>()->architecture = c.architecture; });
        if (c.dialog) {
            ASSERT_TRUE(PumpUntil([] { return Bridge() && !Bridge()->dialogs.empty(); }));
            Frames(30);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Startup") << "waits for the answer";
            const auto& d = Bridge()->dialogs.front();
            EXPECT_EQ(d.msg, "Please Update The Game To Latest Version!!!");
            EXPECT_EQ(d.yes, "Update");
            EXPECT_EQ(d.no, "Cancel");
            EXPECT_EQ(d.type, 4);
        } else {
            ASSERT_TRUE(PumpUntil(InMenu));
            EXPECT_TRUE(Bridge()->dialogs.empty());
        }
    }
}

TEST_F(StartupTest, UpdateQuestionDeclinedOrAcceptedThenResumed) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted, then back from the store" : "declined");
        TearDown();
        SetUp();
        server.Set("/config/BaseData.json", 200,
                   BaseDataText({{"MenuAds", {7}}, {"version", {{"armv7", "2.0"}, {"x86", "2.0"}}}}));
        BuildScenes();
        ASSERT_TRUE(PumpUntil([] { return Bridge() && !Bridge()->dialogs.empty(); }));
        PluginManager* hub = PluginManager::Instance;
        if (accept) {
            // The bridge answers "yes" with the store page, and the resume with the cancel.
            hub->RateUS();
            Frames(10);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Startup");
            ASSERT_FALSE(engine::Application::openedURLs().empty());
            EXPECT_EQ(engine::Application::openedURLs().back().second, "market://details?id=com.railrun.game");
        }
        hub->OnUpdateVersionCancel();
        hub->OnUpdateVersionCancel();  // a second report (resume after "no") changes nothing
        ASSERT_TRUE(PumpUntil(InMenu));
        EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "BaseScene", "Menu"}));
    }
}

// Start-up continues to the game where it would otherwise stop in the start-up scene.
TEST_F(StartupTest, StartUpNeverStopsInTheStartupScene) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> change;
        std::vector<std::string> scenes;
    };
    const Case cases[] = {
        {"no native bridge",
         [](engine::GameObject& go) { engine::Destroy(go.GetComponent<FakeBridge>()); },
         {"Startup", "BaseScene", "Menu"}},
        {"no configuration handler",
         [](engine::GameObject& go) { engine::Destroy(go.GetComponent<ServerDataHandler>()); },
         {"Startup", "Menu"}},
        {"start-up ad never reports back",
         [](engine::GameObject& go) {
             auto* admob = go.AddComponent<FakeAdapter>();
             admob->network = ADS::ADMOB;  // reportsStartup stays false
         },
         {"Startup", "BaseScene", "Menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        engine::Settings::Set("hub.startupAdTimeout", 2.0f);
        server.Set("/config/BaseData.json", 200, BaseDataText({{"MenuAds", {2, 0}}}));
        BuildScenes(c.change);
        ASSERT_TRUE(PumpUntil(InMenu));
        EXPECT_EQ(scenes, c.scenes);
    }
}

}  // namespace
}  // namespace hubtest
