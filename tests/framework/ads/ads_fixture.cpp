#include "tests/framework/ads/ads_fixture.h"

#include <chrono>
#include <unistd.h>

#include "content/scenes/base_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/net.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "framework/ads/menu_ad_handler_halvex.h"
#include "framework/hub/ad_adapter.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/server_data_handler.h"

namespace ads_test {

RR_REGISTER(CountingGameData) {}

namespace {
constexpr double kDt = 1.0 / 60.0;
const char* const kHubComponents[] = {
    "ServerDataHandler",   "HalvexAdHandler_Halvex", "AdmobHandler_Halvex", "EngineAdsHandler_Halvex",
    "VungleAdHandler_Halvex", "IronSourceHandler",   "FacebookAdsHandler",  "AppLovinAdsHandler",
    "MainThread",
};

void BuildHub() {
    // Back in the start-up scene later, the hub that survived is the one.
    if (framework::PluginManager::Instance.isLive()) return;
    engine::GameObject* go = engine::GameObject::Create("PluginManager");
    auto* hub = go->AddComponent<framework::PluginManager>();
    hub->NextScene = "Menu";
    for (const char* name : kHubComponents) ASSERT_NE(go->AddComponent(name), nullptr) << name;
    go->AddComponent<CountingGameData>();
}
}  // namespace

void AdsTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    listener_ = engine::Debug::AddListener([this](const engine::LogLine& l) { log.push_back(l); });
    mainThread = std::this_thread::get_id();
    dir = std::filesystem::temp_directory_path() /
          ("railrun-ads-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::Time::SetRealtimeFromFrames(true);
    engine::Settings::Clear();
    engine::Settings::Set("app.identifier", "com.railrun.game");
    engine::Settings::Set("app.dataPath", dir.string());
    engine::Settings::Set("ads.VungleAdHandler_Halvex.RewardedVideoPlacementID", "REWARDED");
    engine::Settings::Set("ads.VungleAdHandler_Halvex.SkippableAdPlacementID", "SKIPPABLE");
    engine::Settings::Set("ads.FacebookAdsHandler.interstitial_placement_id", "fb-inter");
    engine::Settings::Set("ads.FacebookAdsHandler.rewarded_placement_id", "fb-rewarded");
    engine::Application::Reset();
    engine::Application::SetOnline(true);
    engine::Application::SetURLHandler([](const std::string&) {});
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    engine::Net::Install();
    engine::Net::ClearRequestLog();

    InstallScriptedSdks();
    framework::PluginManager::RotationInterstitialAdsPreference = -1;
    framework::PluginManager::RotationRewardedAdsPreference = -1;
    framework::PluginManager::ClearAdEvents();
    framework::MenuAdHandler_Halvex::isAdLoaded = false;
    CountingGameData::loads = 0;

    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Startup", BuildHub);
    engine::SceneManager::AddToBuild(content::kBaseScene, content::BuildBaseScene);
    engine::SceneManager::AddToBuild("Menu", [] { engine::GameObject::Create("MenuRoot"); });
    engine::SceneManager::LoadScene("Startup");
    // Without a connectivity check the hub starts offline and goes to "Menu".
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    ASSERT_NE(hub(), nullptr);

    // Online from here, with a configuration of the test's own.
    hub()->isInternetAvailable = true;
    framework::ServerDataHandler* data = framework::ServerDataHandler::Instance;
    ASSERT_NE(data, nullptr);
    data->BaseData = framework::BaseData{};
    data->CommonData = framework::CommonData{};
    config().InterstitialAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    config().RewardedAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    config().MenuAds = {framework::ADS::HALVEX};
    hub()->lastShown = 100;
    for (framework::ADS n : {framework::ADS::ENGINE, framework::ADS::ADMOB, framework::ADS::VUNGLE,
                             framework::ADS::IRONSOURCE, framework::ADS::FACEBOOK, framework::ADS::APPLOVIN})
        if (framework::AdAdapter* a = framework::FindAdAdapter(n)) a->AdapterStart();
    CountingGameData::loads = 0;
    framework::PluginManager::ClearAdEvents();
}

void AdsTest::TearDown() {
    SdkAnswers().Clear();
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    framework::MainThread::RunPass();
    RemoveScriptedSdks();
    engine::PlayerPrefs::Close();
    engine::Application::SetURLHandler(nullptr);
    engine::Application::Reset();
    engine::Settings::Clear();
    engine::Debug::RemoveListener(listener_);
    engine::Debug::SetEchoToStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

framework::BaseData& AdsTest::config() { return *framework::ServerDataHandler::Instance->BaseData; }
framework::CommonData& AdsTest::common() { return *framework::ServerDataHandler::Instance->CommonData; }

void AdsTest::Frame() { engine::World::Get().Frame(kDt); }

void AdsTest::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

bool AdsTest::PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void AdsTest::Deliver(bool onWorker) {
    // Answers may queue further answers (a fail-over asks the next network): deliver until
    // the SDKs are quiet.
    for (int round = 0; round < 20; ++round) {
        SdkAnswers().Deliver(onWorker);
        Frames(3);
        if (SdkAnswers().pending() == 0 && framework::MainThread::Pending() == 0) return;
    }
}

std::string AdsTest::ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

int AdsTest::Count(const std::string& kind, const std::string& op, const std::string& network) {
    int n = 0;
    for (const auto& e : framework::PluginManager::AdEvents())
        if (e.kind == kind && e.op == op && (network == "*" || e.network == network)) ++n;
    return n;
}

}  // namespace ads_test
