/*
 * Runs the service tests in a real engine world with the outside SDKs replaced by in-memory
 * recorders. SetUp resets the engine, prepares a temporary folder and a loopback server, installs
 * the recorders and registers two scenes; Start loads the first and pumps frames until the second
 * is active. Recorders append JSON events to the list behind Sdk and take their answers from
 * Stand, so a test arranges outcomes there, acts, then reads events, log and scenes. Restart
 * rebuilds the world but keeps files, preferences and answers, which gives a second launch.
 */
#include "services_test_support.h"

#include <stb_image_write.h>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/net/net.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/application.h"
#include "engine/platform/facebook_sdk.h"
#include "engine/platform/game_service.h"
#include "engine/platform/push_sdk.h"
#include "engine/platform/settings.h"
#include "engine/platform/twitter_sdk.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/plugin_manager.h"
#include "framework/hub/server_data_handler.h"

namespace servicestest {

using nlohmann::json;

// One list for the whole process, created on first use and returned by reference so tests can
// clear it. SetUp empties it; Restart does not, so events from several launches add up.
std::vector<json>& Sdk() {
    static std::vector<json> events;
    return events;
}

// Returns copies in recording order, which remain usable after the list is cleared. An event
// without an "sdk" field would count as having an empty one instead of throwing.
std::vector<json> SdkOf(const std::string& sdk) {
    std::vector<json> out;
    for (const json& e : Sdk())
        if (e.value("sdk", "") == sdk) out.push_back(e);
    return out;
}

StandIns& Stand() {
    static StandIns s;
    return s;
}

// Filters the engine's record of Java calls by class and method. The record is cumulative until
// ClearCalls, so tests clear it when calls made during start-up would disturb a count.
std::vector<engine::JavaCallRecord> PluginCalls(const std::string& method) {
    std::vector<engine::JavaCallRecord> out;
    for (const auto& c : engine::JavaRuntime::Calls())
        if (c.className == "com.halvex.nativefunctionalities.MainActivity" && c.method == method) out.push_back(c);
    return out;
}

namespace {

// The native plugin: every call succeeds; "isAppInstalled" answers from the stand-in's list.
class Plugin : public engine::JavaInstance {
public:
    std::string className() const override { return "com.halvex.nativefunctionalities.MainActivity"; }
    // Anything other than a well-formed "isAppInstalled" call falls through to a success without a
    // value, so callers behave as if the plugin were present and working.
    engine::JavaResult Call(const std::string& method, const engine::JavaArgs& args) override {
        if (method == "isAppInstalled" && args.size() == 1)
            if (auto* id = std::get_if<std::string>(&args[0])) return {true, Stand().installedApps.count(*id) > 0, {}};
        return {true, std::monostate{}, {}};
    }
};
class PluginClass : public engine::JavaClassBinding {
public:
    // Gives out a new object per construction. The objects hold no state, so the answers stay the
    // same whichever one is called.
    engine::JavaResult New(const engine::JavaArgs&) override {
        return {true, engine::JavaObjectRef(std::make_shared<Plugin>()), {}};
    }
};

// Keeps the type of the variant's current alternative, so a number stays a JSON number and text
// stays text. Starting from json::object() makes an empty map come out as {} and not null.
json Params(const std::map<std::string, engine::facebook::AppEventParameter>& p) {
    json out = json::object();
    for (auto& [k, v] : p) std::visit([&](auto& x) { out[k] = x; }, v);
    return out;
}

class Crashlytics : public engine::analytics::Crashlytics {
public:
    void LogCustom(const std::string& name, const std::map<std::string, std::string>& attrs) override {
        Sdk().push_back({{"sdk", "crashlytics"}, {"event", name}, {"attributes", attrs}});
    }
    // Plain log lines aren't recorded; tests see custom events only.
    void Log(const std::string&) override {}
};
class EngineAnalytics : public engine::analytics::EngineAnalytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, engine::analytics::EventValue>& data) override {
        json d = json::object();
        // Visits the variant for the same reason as Params: the JSON value gets the type the
        // caller passed.
        for (auto& [k, v] : data) std::visit([&](auto& x) { d[k] = x; }, v);
        Sdk().push_back({{"sdk", "engineanalytics"}, {"event", name}, {"data", d}});
    }
};
class GameAnalytics : public engine::analytics::GameAnalytics {
public:
    bool initialized = false;
    // Only sets the flag, without an event. The flag isn't consulted when events are recorded, so
    // design events are kept even before initialization.
    void Initialize() override { initialized = true; }
    bool isInitialized() override { return initialized; }
    void NewDesignEvent(const std::string& name) override {
        Sdk().push_back({{"sdk", "gameanalytics"}, {"event", name}});
    }
    // The value appears as an extra field, so a test can tell this overload from the one without a
    // value.
    void NewDesignEvent(const std::string& name, float value) override {
        Sdk().push_back({{"sdk", "gameanalytics"}, {"event", name}, {"value", value}});
    }
};

class Facebook : public engine::facebook::FB {
public:
    bool initialized = false;
    engine::facebook::ShareDialogMode mode = engine::facebook::ShareDialogMode::AUTOMATIC;
    bool IsInitialized() override { return initialized; }
    // Completes at once: the flag is set before the callback runs, so code inside it already sees
    // the SDK as initialized.
    void Init(std::function<void()> done) override {
        initialized = true;
        Sdk().push_back({{"sdk", "facebook"}, {"call", "Init"}});
        if (done) done();
    }
    void ActivateApp() override { Sdk().push_back({{"sdk", "facebook"}, {"call", "ActivateApp"}}); }
    bool IsLoggedIn() override { return Stand().fbLoggedIn; }
    // Calls back before returning. On success the shared logged-in flag is set first, so
    // IsLoggedIn is already true inside the callback; otherwise the result is marked as cancelled,
    // with no error set.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const engine::facebook::ILoginResult&)> callback) override {
        Sdk().push_back({{"sdk", "facebook"}, {"call", "LogIn"}, {"permissions", permissions}});
        engine::facebook::ILoginResult r;
        if (Stand().fbLoginSucceeds) Stand().fbLoggedIn = true;
        else r.Cancelled = true;
        // Present in both outcomes, so the raw text can't serve as a sign of success.
        r.RawResult = R"({"access_token":"secret-token-123"})";
        callback(r);
    }
    void LogOut() override {
        Stand().fbLoggedIn = false;
        Sdk().push_back({{"sdk", "facebook"}, {"call", "LogOut"}});
    }
    void API(const std::string& query, engine::facebook::HttpMethod,
             std::function<void(const engine::facebook::IGraphResult&)> callback) override {
        Sdk().push_back({{"sdk", "facebook"}, {"call", "API"}, {"query", query}});
        engine::facebook::IGraphResult r;
        // Only this exact query gets the name answer. Any other query, whatever it asks for,
        // receives the picture answer with its data object holding url and width.
        if (query == "me?fields=name") r.RawResult = json{{"name", Stand().fbName}, {"id", "7"}}.dump();
        else r.RawResult = json{{"data", {{"url", Stand().fbPictureUrl}, {"width", 128}}}}.dump();
        callback(r);
    }
    void ShareLink(const std::string& url, const std::string&, const std::string&, const std::string&,
                   std::function<void(const engine::facebook::IShareResult&)> callback) override {
        Sdk().push_back({{"sdk", "facebook"}, {"call", "ShareLink"}, {"url", url}});
        engine::facebook::IShareResult r;
        r.Error = Stand().fbShareError;
        callback(r);
    }
    void SetShareDialogMode(engine::facebook::ShareDialogMode m) override { mode = m; }
    engine::facebook::ShareDialogMode shareDialogMode() override { return mode; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, engine::facebook::AppEventParameter>& parameters) override {
        // Events sent before Init are dropped, so a missing event in the list can mean that it was
        // logged too early.
        if (!initialized) return;
        // A missing sum is stored as JSON null, which keeps it distinct from a sum of 0.
        Sdk().push_back({{"sdk", "facebook"},
                         {"event", name},
                         {"valueToSum", valueToSum ? json(*valueToSum) : json()},
                         {"parameters", Params(parameters)}});
    }
};

class Twitter : public engine::twitter::Twitter {
public:
    void Init() override {}
    void LogIn(std::function<void(const engine::twitter::TwitterSession&)> success,
               std::function<void(const engine::twitter::ApiError&)> failure) override {
        Sdk().push_back({{"sdk", "twitter"}, {"call", "LogIn"}});
        // Exactly one of the two callbacks runs, before LogIn returns.
        if (Stand().twitterSucceeds) success({42, Stand().twitterUser, "tw-secret-token"});
        else failure({401, "refused"});
    }
    void LogOut() override { Sdk().push_back({{"sdk", "twitter"}, {"call", "LogOut"}}); }
    // No session is ever reported, even after a successful login, so callers have to keep what the
    // success callback gave them.
    std::optional<engine::twitter::TwitterSession> Session() override { return std::nullopt; }
};

namespace gs = engine::gameservice;
// A cloud holding a single saved game, whose content is the text in Stand().cloud whatever the
// filename.
class SavedGames : public gs::SavedGameClient {
public:
    void OpenWithAutomaticConflictResolution(const std::string& filename, gs::DataSource source,
                                             gs::ConflictResolutionStrategy strategy,
                                             std::function<void(gs::SavedGameRequestStatus, const gs::SavedGameMetadata&)> cb) override {
        // The enums are stored as plain integers, so tests compare them with the same cast.
        Sdk().push_back({{"sdk", "gameservice"}, {"call", "Open"}, {"filename", filename},
                         {"source", int(source)}, {"strategy", int(strategy)}});
        gs::SavedGameMetadata m;
        m.Filename = filename;
        // The metadata agrees with the status, so code that checks either one sees the same
        // outcome.
        m.IsOpen = Stand().gsOpenSucceeds;
        cb(Stand().gsOpenSucceeds ? gs::SavedGameRequestStatus::Success : gs::SavedGameRequestStatus::InternalError, m);
    }
    // The bytes are passed along even with the timeout status, so a caller that skips the status
    // check would be seen using them.
    void ReadBinaryData(const gs::SavedGameMetadata&,
                        std::function<void(gs::SavedGameRequestStatus, const std::vector<std::uint8_t>&)> cb) override {
        std::vector<std::uint8_t> bytes(Stand().cloud.begin(), Stand().cloud.end());
        cb(Stand().gsReadSucceeds ? gs::SavedGameRequestStatus::Success : gs::SavedGameRequestStatus::TimeoutError, bytes);
    }
    // The committed text replaces the cloud content, so a later read returns it, and it is also
    // added to the history that tests compare. A commit can't be made to fail here, and the
    // callback may be empty.
    void CommitUpdate(const gs::SavedGameMetadata& game, const gs::SavedGameMetadataUpdate& update,
                      const std::vector<std::uint8_t>& data,
                      std::function<void(gs::SavedGameRequestStatus, const gs::SavedGameMetadata&)> cb) override {
        std::string text(data.begin(), data.end());
        EXPECT_FALSE(update.description || update.playedTimeSeconds || update.coverImage) << "the metadata change is empty";
        Stand().commits.push_back(text);
        Stand().cloud = text;
        if (cb) cb(gs::SavedGameRequestStatus::Success, game);
    }
};
class GameService : public gs::GameService {
public:
    SavedGames saved;
    bool authenticated = false;
    void InitializeInstance(const gs::ClientConfiguration&) override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool, const std::string&)> cb) override {
        Sdk().push_back({{"sdk", "gameservice"}, {"call", "Authenticate"}});
        // Overwrites the previous state, so a refused attempt also ends an earlier sign-in. The
        // state is set before the callback, which can rely on IsAuthenticated.
        authenticated = Stand().gsAuthSucceeds;
        cb(authenticated, authenticated ? "" : "user cancelled");
    }
    bool IsAuthenticated() override { return authenticated; }
    void SignOut() override {
        authenticated = false;
        Sdk().push_back({{"sdk", "gameservice"}, {"call", "SignOut"}});
    }
    void ShowLeaderboardUI() override { Sdk().push_back({{"sdk", "gameservice"}, {"call", "ShowLeaderboardUI"}}); }
    void ShowAchievementsUI() override { Sdk().push_back({{"sdk", "gameservice"}, {"call", "ShowAchievementsUI"}}); }
    // Records the score but doesn't use the callback, so code that waits for the answer won't get
    // one here; ReportProgress does the same.
    void ReportScore(long long score, const std::string& id, std::function<void(bool)>) override {
        Sdk().push_back({{"sdk", "gameservice"}, {"call", "ReportScore"}, {"id", id}, {"score", score}});
    }
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)>) override {
        Sdk().push_back({{"sdk", "gameservice"}, {"call", "ReportProgress"}, {"id", id}, {"progress", progress}});
    }
    void IncrementAchievement(const std::string&, int, std::function<void(bool)>) override {}
    gs::SavedGameClient& SavedGame() override { return saved; }
};

class Push : public engine::push::PushService {
public:
    bool started_ = false;
    void SetLogLevel(engine::push::LogLevel, engine::push::LogLevel) override {}
    void SetRequiresUserPrivacyConsent(bool) override {}
    void StartInit(const std::string& appId) override {
        // Counts as started from StartInit on; EndInit changes nothing.
        started_ = true;
        Sdk().push_back({{"sdk", "push"}, {"call", "StartInit"}, {"appId", appId}});
    }
    void EndInit() override {}
    void SetInFocusDisplaying(engine::push::InFocusDisplay) override {}
    bool started() override { return started_; }
};

// Components the hub object receives, added by name in this order. SetUp copies the list into
// services, where a test may extend it before Start.
const char* const kServices[] = {
    "ServerDataHandler",       "GameDataHandler",         "HalvexLibHandler_Halvex",
    "LocalNotificationHandler_Halvex", "OneSignalHandler_Halvex", "AnalyticsHandler_Halvex",
    "CrashlyticsHandler_Halvex", "FacebookHandler_Halvex", "EngineAnalyticsHandler_Halvex",
    "GameAnalytics_Handler_Halvex", "GooglePlayGamesHandler", "TrackInstallsHandler",
    "LoginHandler",            "TwitterHandler",          "BridgeManager_Halvex",
    "MainThread",
};

}  // namespace

// Answers requests on a thread of its own. The constructor returns only when the server is
// running, so a test can send a request straight away.
LoopbackServer::LoopbackServer() {
    // Runs before httplib's own routing and reports the request as handled, so the routes_ table
    // alone decides the answer, whatever the HTTP method. It executes on server threads while
    // tests call Set and Hits, hence the lock.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the lookup, so a request for a path without a route adds a hit as well
        // and then gets a 404.
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
            res.status = 404;
        } else {
            res.status = it->second.first;
            res.set_content(it->second.second.first, it->second.second.second);
        }
        return httplib::Server::HandlerResponse::Handled;
    });
    // Lets the system choose a free port, so test processes running at once don't collide. The
    // port has to be known before listening begins, because base addresses are built from it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listening call return, which lets the join finish. A thread object destroyed
// while still joinable would end the process.
LoopbackServer::~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

// Replaces an earlier answer for the same path, so a test can turn a failure into a success
// between requests; the hit count carries on.
void LoopbackServer::Set(const std::string& path, int status, std::string body, std::string type) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = {status, {std::move(body), std::move(type)}};
}

int LoopbackServer::Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path that was never requested gives 0, as the map inserts a zero entry for it.
    return hits_[path];
}

// Makes an image of a single colour, with 200 in the alpha channel too. Four bytes per pixel give
// a row stride of w * 4, so 2 by 3 pixels take 24 bytes. The writer passes its output to the
// callback, which appends it to the string.
std::string Png(int w, int h) {
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4, 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

// Brings process-wide engine state to a known point, in an order that matters: settings before the
// code that reads them, the folder before the preferences file in it, and listeners last, so that
// log and scenes hold nothing from set-up.
void ServicesTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::SceneManager::ClearBuild();
    // Derives real time from the frames as well, so waits in the code under test advance with the
    // pumped frames rather than with the wall clock.
    engine::Time::SetRealtimeFromFrames(true);
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    static bool inputHooked = false;
    // The static flag adds the hook once per process. Later tests rely on it surviving the world's
    // Reset, and adding it again would begin the input frame twice.
    if (!inputHooked) engine::World::Get().AddHook(engine::FrameHook::Input, [] { engine::Input::BeginFrame(); });
    inputHooked = true;
    engine::Settings::Clear();
    engine::Settings::Set("app.productName", "Rail Run");
    engine::Settings::Set("app.identifier", "com.railrun.game");
    engine::Settings::Set("app.version", "0.1.0");
    engine::Settings::Set("endpoints.base", server.base());
    engine::Settings::Set("services.storeWebHost", "https://store.example");
    engine::Settings::Set("services.notificationTexts", json::array({"Your train is waiting!", "New lines to drive"}));
    engine::Application::Reset();
    engine::Application::SetOnline(true);
    engine::Net::Install();
    engine::Net::ClearRequestLog();
    // Process id and test name keep parallel runs apart. A parameterized test's name contains a
    // slash, so the path can be nested, and create_directories makes the missing levels.
    dataDir = std::filesystem::temp_directory_path() /
              ("services_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an aborted run with the same name would otherwise supply old records.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Settings::Set("app.dataPath", dataDir.string());
    engine::PlayerPrefs::Open((dataDir / "prefs.db").string());

    services.assign(std::begin(kServices), std::end(kServices));
    Sdk().clear();
    // Returns the answers to their defaults, so an outcome arranged by one test doesn't reach the
    // next.
    Stand() = StandIns{};
    engine::JavaRuntime::ClearCalls();
    engine::ClearStartedIntents();
    engine::JavaRuntime::RegisterBuiltinClasses();
    engine::JavaRuntime::RegisterClass("com.halvex.nativefunctionalities.MainActivity", std::make_shared<PluginClass>());
    engine::analytics::Crashlytics::Install(std::make_shared<Crashlytics>());
    engine::analytics::EngineAnalytics::Install(std::make_shared<EngineAnalytics>());
    engine::analytics::GameAnalytics::Install(std::make_shared<GameAnalytics>());
    engine::facebook::FB::Install(std::make_shared<Facebook>());
    engine::twitter::Twitter::Install(std::make_shared<Twitter>());
    engine::gameservice::GameService::Install(std::make_shared<GameService>());
    engine::push::PushService::Install(std::make_shared<Push>());
    {
        // These queues are static and outlive the world. Work left over from an earlier test would
        // otherwise run in this one, against objects that are gone.
        std::lock_guard<std::mutex> lock(framework::MainThread::functionsLock);
        framework::MainThread::functions.clear();
    }
    {
        std::lock_guard<std::mutex> lock(framework::MainThread::callsLock);
        framework::MainThread::calls.clear();
    }

    listener_ = engine::Debug::AddListener([this](const engine::LogLine& l) { log.push_back(l); });
    sceneHook_ = engine::SceneManager::sceneLoaded.Add([this](engine::Scene s, engine::LoadSceneMode) { scenes.push_back(s.name); });
    // The builder runs on each load of the scene, not here, so it sees changes a test makes to
    // services in between and creates a new hub on Restart.
    engine::SceneManager::AddToBuild("Startup", [this] {
        hubObject = engine::GameObject::Create("PluginManager");
        auto* hub = hubObject->AddComponent<framework::PluginManager>();
        hub->NextScene = "Menu";
        // A name the engine can't create gives null. The assertion then leaves the builder, so the
        // components after it aren't added, and the message says which name it was.
        for (const std::string& name : services) ASSERT_NE(hubObject->AddComponent(name), nullptr) << name;
    });
    // Its loading is the sign that start-up, or a sign-in, has moved on.
    engine::SceneManager::AddToBuild("Menu", [] { engine::GameObject::Create("MenuRoot"); });
}

void ServicesTest::TearDown() {
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::SceneManager::ClearBuild();
    // This handler and the log listener capture the fixture, which is about to be destroyed, so
    // neither may stay registered.
    engine::SceneManager::sceneLoaded.Remove(sceneHook_);
    engine::Debug::RemoveListener(listener_);
    engine::PlayerPrefs::Close();
    engine::Net::Shutdown();
    engine::Time::SetRealtimeFromFrames(false);
    engine::analytics::Crashlytics::Install(nullptr);
    engine::analytics::EngineAnalytics::Install(nullptr);
    engine::analytics::GameAnalytics::Install(nullptr);
    engine::facebook::FB::Install(nullptr);
    engine::twitter::Twitter::Install(nullptr);
    engine::gameservice::GameService::Install(nullptr);
    engine::push::PushService::Install(nullptr);
    engine::JavaRuntime::UnregisterClass("com.halvex.nativefunctionalities.MainActivity");
    engine::Application::Reset();
    std::filesystem::remove_all(dataDir);
}

// Brings the app from the start-up scene to the menu. The assertions return from this function
// only, so a test body continues after a failed start.
void ServicesTest::Start(bool online) {
    // Forgets the hub of an earlier launch, so the check for Instance below is met only by the one
    // this load creates.
    framework::PluginManager::Instance.Clear();
    engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(PumpUntil([this] { return engine::SceneManager::GetActiveScene().name == "Menu"; }))
        << "start-up did not reach the menu";
    Frames(2);
    ASSERT_TRUE(framework::PluginManager::Instance);
    // Set when start-up is over, replacing what the hub found out itself. Start-up runs with the
    // application online in both cases; "offline" applies to what the test does afterwards.
    framework::PluginManager::Instance->isInternetAvailable = online;
}

// Simulates closing and reopening the app. Java calls are cleared, but recorded SDK events, log,
// scenes, server routes, preferences and the data folder remain, so tests clear those they count.
void ServicesTest::Restart(bool online) {
    engine::World::Get().Reset();
    engine::SceneManager::Reset();
    engine::JavaRuntime::ClearCalls();
    Start(online);
}

// Checks before each frame and once more at the end: with a limit of 3 it runs up to 3 frames and
// 4 checks, and with 0 it only checks. A condition that already holds returns without a frame,
// which is why callers clear old scenes first.
bool ServicesTest::PumpUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::World::Get().Frame(1.0 / 60.0);
        // Simulated time jumps a sixtieth of a second per frame, but server and network threads
        // need real time to answer; the short sleep gives them some.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

// For letting a known number of frames pass, mostly when a test expects nothing to happen. It
// doesn't sleep, so it suits work that needs no other thread.
void ServicesTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
}

// Matches part of a line, case-sensitively, and the level must agree as well: an error line isn't
// found when error is false. The search covers the lines since the log was last cleared.
bool ServicesTest::Logged(const std::string& fragment, bool error) const {
    for (const auto& l : log)
        if (l.error == error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace servicestest
