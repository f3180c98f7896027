/*
 * Runs the hub inside the test process against fake adapters, bridge, game data and analytics,
 * with a loopback HTTP server for its configuration. The fakes write what the hub asks of them
 * into one shared list, so a test can check the order of calls across components. SetUp brings the
 * engine and the hub's static state to a known start. After that a test either takes the whole
 * start-up through BuildScenes and PumpUntil, or builds a configured hub at once with
 * HubWithConfig. AddAdapter needs the hub object that one of these two creates.
 */
#include "tests/framework/hub/hub_test_support.h"

#include <chrono>

#include "engine/core/world.h"
#include "engine/net/net.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "framework/hub/bridge_manager_halvex.h"
#include "framework/hub/internet_handler.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/packaged_assets.h"

namespace hubtest {

using framework::PluginManager;

// One list for all fakes, which is what makes the order between them visible. It has no lock, so
// entries must not be pushed from two threads at once. SetUp empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Returns copies in the order of the calls. Searching from position 0 only matches at the start of
// an entry, so "page " finds "page 3" but not "bridge toast page ".
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

RR_REGISTER(FakeAdapter) {}
RR_REGISTER(FakeBridge) {}
RR_REGISTER(FakeGameData) {}
RR_REGISTER(FakeAnalytics) {}
RR_REGISTER(FakePresenter) {}

std::string FakeAdapter::name() const { return framework::ToString(network); }

void FakeAdapter::AdapterStart() {
    Calls().push_back(name() + " start");
    // Only notes that a report is due. Update sends it, so the hub hears of the finished
    // initialisation after AdapterStart has returned, not from within it.
    if (reportsStartup) startupPending_ = true;
}

void FakeAdapter::Update() {
    if (closePending_) {
        // Each flag is cleared before the hub is called, so an event is reported once. The used
        // video is dropped and a new one requested before the hub learns of the early close.
        closePending_ = false;
        PluginManager::Instance->LoadedRewardedAd = ADS::NONE;
        PluginManager::Instance->RequestRewardedVideoAd();
        PluginManager::Instance->OnRewardVideoMiddleClosed();
    }
    if (!startupPending_) return;
    startupPending_ = false;
    PluginManager::Instance->LoadedAd = network;
    PluginManager::Instance->OnAdmobInitialized();
}

// Fill marks this network as loaded, Refuse calls the hub's fail-over from inside the request, and
// any other answer does nothing, like a network that stays silent. The log entry is written first,
// so it precedes whatever the fail-over causes.
void FakeAdapter::AdapterRequestInterstitial() {
    Calls().push_back(name() + " request interstitial");
    if (interstitial == Answer::Fill) PluginManager::Instance->LoadedAd = network;
    else if (interstitial == Answer::Refuse) PluginManager::Instance->InterstitialFailOver();
}

void FakeAdapter::AdapterShowInterstitial() { Calls().push_back(name() + " show interstitial"); }

void FakeAdapter::AdapterRequestRewarded() {
    Calls().push_back(name() + " request rewarded");
    if (rewarded == Answer::Fill) PluginManager::Instance->LoadedRewardedAd = network;
    else if (rewarded == Answer::Refuse) PluginManager::Instance->RewardedFailOver();
}

void FakeAdapter::AdapterShowRewarded() {
    Calls().push_back(name() + " show rewarded");
    // The SDK reports the end from its own thread.
    bool finished = finishesRewarded;
    // The hub really is called from another thread, but the join holds the show until that call
    // has returned, so a test needn't wait for the thread. With an early close the thread runs and
    // does nothing.
    std::thread([finished] {
        if (finished) PluginManager::Instance->OnRewardedVideoFinished();
    }).join();
    // Closing early arrives after the show has returned, like the SDK's close event.
    if (!finished) closePending_ = true;
}

void FakeBridge::HubShowToast(const std::string& msg) {
    toasts.push_back(msg);
    Calls().push_back("bridge toast " + msg);
}
void FakeBridge::HubNativeShare(std::int32_t target) { Calls().push_back("bridge share " + std::to_string(target)); }
// The call list gets only the message; a test that checks the button texts or the dialog type
// reads them from dialogs.
void FakeBridge::HubShowAlertDialog(const std::string& msg, const std::string& yes, const std::string& no,
                                    std::int32_t dialogType) {
    dialogs.push_back({msg, yes, no, dialogType});
    Calls().push_back("bridge dialog " + msg);
}
void FakeBridge::HubLoadWebView() { Calls().push_back("bridge web view"); }

void FakeAnalytics::HubSetReachedPage(std::int32_t page) { Calls().push_back("page " + std::to_string(page)); }
// Page 4 with level 2 is logged as "page 4 2", the same form the overload with a page name uses.
void FakeAnalytics::HubSetReachedPage(std::int32_t page, int levelNo) {
    Calls().push_back("page " + std::to_string(page) + " " + std::to_string(levelNo));
}
void FakeAnalytics::HubSetReachedPage(const std::string& pageName) { Calls().push_back("page " + pageName); }
void FakeAnalytics::HubSetReachedPage(const std::string& pageName, int levelNo) {
    Calls().push_back("page " + pageName + " " + std::to_string(levelNo));
}

// Stands in for the ad scene's presenter by moving on at once. The hub must exist by then, and its
// NextScene, "Menu" when set by BuildScenes, decides where the start-up ends.
void FakePresenter::Start() { engine::SceneManager::LoadScene(PluginManager::Instance->NextScene); }

EndpointServer::EndpointServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        // Handled before the lock is taken, so the sleep doesn't hold up other requests or calls
        // to Set and Hits. These requests are not counted.
        if (req.path == "/stall") {
            // Answers only after the hub's shortened probe time-out.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the route is looked up, so requests that end in a 404 show up in Hits
        // too.
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "text/plain");
    });
    // Binding before the thread starts makes the port known at once. The loop below then waits up
    // to 30 seconds for the server to run, so that a test's first request finds it listening.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

EndpointServer::~EndpointServer() {
    // Stopping makes the blocking listen call return; without it the join would never end.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void EndpointServer::Set(const std::string& path, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = {status, body};
}

int EndpointServer::Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path never requested gives 0. The lookup adds that entry to the map, so the lock is needed
    // even for this read.
    return hits_[path];
}

std::string BaseDataText(const nlohmann::json& overrides) {
    // The packaged copy, from the content folder SetUp has put in place.
    nlohmann::json j = nlohmann::json::parse(
        framework::ReadPackagedAsset(framework::PackagedAssetAddress("BaseData")).value_or(""));
    j.merge_patch(overrides);
    return j.dump();
}

void HubTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    // Objects of an earlier test go first, before the static instances that may still refer to
    // them are cleared further down.
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::SceneManager::ClearBuild();
    // Ties real time to the frames a test runs, so waits in the hub depend on the number of frames
    // and not on the speed of the machine.
    engine::Time::SetRealtimeFromFrames(true);
    engine::Time::SetTimeScale(1);
    engine::Settings::Clear();
    engine::Settings::Set("app.version", "0.1.0");
    engine::Settings::Set("app.identifier", "com.railrun.game");
    engine::Settings::Set("endpoints.base", server.base());
    engine::SetContentFolder(engine::CheckoutContentFolder());
    engine::Application::Reset();
    engine::Application::SetOnline(true);
    engine::DeviceClock::SetStart("2026-12-23T10:00:00");
    engine::Net::Install();
    engine::Net::ClearRequestLog();
    dataDir = std::filesystem::temp_directory_path() /
              ("hub_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::PlayerPrefs::Open((dataDir / "prefs.db").string());

    // These statics outlive the world's reset, so without this a test would start with the hub,
    // the rotation state and the events of the one before it.
    PluginManager::Instance.Clear();
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    PluginManager::ClearAdEvents();
    framework::ServerDataHandler::Instance.Clear();
    framework::InternetHandler::Instance.Clear();
    framework::BridgeManager_Halvex::Instance.Clear();
    {
        // The queues are shared between threads, so they are emptied under their own locks. A call
        // left over from an earlier test would otherwise run in this one's first frames.
        std::lock_guard<std::mutex> lock(framework::MainThread::callsLock);
        framework::MainThread::calls.clear();
    }
    {
        std::lock_guard<std::mutex> lock(framework::MainThread::functionsLock);
        framework::MainThread::functions.clear();
    }
    Calls().clear();
    scenes.clear();
    log.clear();

    server.Set("/probe", 200, "ok");
    // The server's day differs from the device clock's start set above, so a test can tell which
    // of the two was used.
    server.Set("/time.php", 200, "05-03-2021#14:07:09");
    server.Set("/config/CommonData.json", 200, R"({"MoreGames":"com.server.moregames"})");
    server.Set("/config/BaseData.json", 200, BaseDataText());

    // Added last, so lines logged by the preparation above stay out of the log. Both callbacks
    // capture this fixture, so TearDown has to remove them before it is destroyed.
    listener_ = engine::Debug::AddListener([this](const engine::LogLine& line) { log.push_back(line); });
    sceneHook_ = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene s, engine::LoadSceneMode) { scenes.push_back(s.name); });
}

void HubTest::TearDown() {
    engine::World::Get().Reset();
    engine::SceneManager::sceneLoaded.Remove(sceneHook_);
    engine::SceneManager::ClearBuild();
    // Network and preferences are shut down before the folder is deleted, as the preferences
    // database lies in it.
    engine::Net::Shutdown();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dataDir);
    engine::Debug::RemoveListener(listener_);
    engine::Time::SetRealtimeFromFrames(false);
    engine::Time::SetTimeScale(1);
    engine::DeviceClock::ClearStart();
    engine::Settings::Clear();
    PluginManager::Instance.Clear();
    framework::ServerDataHandler::Instance.Clear();
}

// Registers the scenes as builders that run when a scene is loaded, after this function may have
// returned; that is why extra is captured by copy. It is called last, when the hub object already
// has its standard components.
void HubTest::BuildScenes(std::function<void(engine::GameObject&)> extra) {
    engine::SceneManager::AddToBuild("Startup", [this, extra] {
        engine::GameObject* go = engine::GameObject::Create("PluginManager");
        hubObject = go;
        auto* hub = go->AddComponent<PluginManager>();
        hub->CommonDataURL = server.base() + "/config/CommonData.json";
        hub->BaseDataURL = server.base() + "/config/BaseData.json";
        hub->NextScene = "Menu";
        go->AddComponent<framework::ServerDataHandler>();
        go->AddComponent<framework::InternetHandler>();
        go->AddComponent<FakeGameData>();
        go->AddComponent<FakeBridge>();
        go->AddComponent<framework::BridgeManager_Halvex>();
        go->AddComponent<framework::MainThread>();
        if (extra) extra(*go);
    });
    engine::SceneManager::AddToBuild("BaseScene", [] {
        engine::GameObject::Create("MenuAd")->AddComponent<FakePresenter>();
    });
    engine::SceneManager::AddToBuild("Menu", [] { engine::GameObject::Create("MenuRoot"); });
    // Index 0 is the scene added first, "Startup", so that one has to stay at the top.
    engine::SceneManager::LoadScene(0);
}

// The condition is checked before each frame, so nothing runs if it already holds, and once more
// after the last. A limit of 600 frames is 10 seconds of game time.
bool HubTest::PumpUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::World::Get().Frame(1.0 / 60.0);
        // Give the network worker a moment; frames themselves are fixed steps.
        if (engine::Net::inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void HubTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
}

PluginManager& HubTest::HubWithConfig(const nlohmann::json& overrides) {
    engine::GameObject* go = engine::GameObject::Create("PluginManager");
    hubObject = go;
    auto* data = go->AddComponent<framework::ServerDataHandler>();
    auto* hub = go->AddComponent<PluginManager>();
    go->AddComponent<FakeBridge>();
    go->AddComponent<FakeGameData>();
    go->AddComponent<framework::BridgeManager_Halvex>();
    go->AddComponent<framework::MainThread>();
    go->AddComponent<FakeAnalytics>();
    // Without a connectivity check the hub's start takes the offline way; the test then puts
    // the online state and the configuration in place by hand.
    Frames(1);
    auto parsed = framework::ParseBaseData(BaseDataText(overrides));
    // Catches overrides the parser rejects, which would otherwise leave the test running on a
    // configuration it didn't ask for.
    EXPECT_FALSE(parsed.usePackagedCopy) << parsed.error;
    data->BaseData = parsed.record;
    data->CommonData = framework::CommonData{};
    hub->isInternetAvailable = true;
    return *hub;
}

// The answers are set only after the component is added, so they count from the first request
// after this returns. Through the reference a test can change them later, for example to make a
// video end early.
FakeAdapter& HubTest::AddAdapter(ADS network, Answer interstitial, Answer rewarded) {
    auto* a = hubObject->AddComponent<FakeAdapter>();
    a->network = network;
    a->interstitial = interstitial;
    a->rewarded = rewarded;
    return *a;
}

// Both the text and the error flag have to match, so an ordinary line with the same words doesn't
// count as an error.
bool HubTest::Logged(const std::string& fragment, bool error) const {
    for (const engine::LogLine& l : log)
        if (l.error == error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hubtest
