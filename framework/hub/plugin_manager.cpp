/*
 * Drives start-up and then serves as the game's entry to native dialogs, sign-in, analytics and
 * ads. Start runs the network check; offline the path goes straight to NextScene, online it passes
 * through the server configuration, the version check and an optional start-up ad to
 * LoadNextScene. The flags startupDone_, continued_ and handedOver_ keep those steps from running
 * twice, since callbacks, dialog answers and a time-out can reach the same one. Update watches the
 * slots that ad adapters fill. Facade methods look their port or component up at each use and do
 * nothing without it.
 */
#include "framework/hub/plugin_manager.h"
#include "contract/local_text.h"

#include <cstdlib>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "framework/hub/ad_adapter.h"
#include "framework/hub/component_lookup.h"
#include "framework/services/endpoints.h"
#include "framework/services/time_reply.h"
#include "framework/hub/internet_handler.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/on_main.h"
#include "framework/hub/server_data_handler.h"
#include "framework/hub/service_ports.h"

namespace framework {

// The strings are the names by which CallOp and ReadField find these members, so renaming one
// breaks its callers without a compile error.
RR_REGISTER(PluginManager) {
    r.Field("CommonDataURL", &PluginManager::CommonDataURL);
    r.Field("BaseDataURL", &PluginManager::BaseDataURL);
    r.Field("isPotraitGame", &PluginManager::isPotraitGame);
    r.Field("NextScene", &PluginManager::NextScene);
    r.Field("lastShown", &PluginManager::lastShown);
    r.Field("isInternetAvailable", &PluginManager::isInternetAvailable);
    r.Computed("currentDateTime", [](const PluginManager& h) { return FormatDateTime(h.currentDateTime); });
    r.Field("LoadedAd", &PluginManager::LoadedAd);
    // The rotation preferences are read through the class, not through an instance, so they are
    // registered as computed values instead of member pointers.
    r.Computed("RotationInterstitialAdsPreference",
               [](const PluginManager&) { return PluginManager::RotationInterstitialAdsPreference; });
    r.Computed("RotationRewardedAdsPreference",
               [](const PluginManager&) { return PluginManager::RotationRewardedAdsPreference; });
    r.Field("RequestInterstitialIndex", &PluginManager::RequestInterstitialIndex);
    r.Field("BackupRotationalInterstitialAdsCountInGame", &PluginManager::BackupRotationalInterstitialAdsCountInGame);
    r.Field("BackupRotationalRewardedAdsCountInGame", &PluginManager::BackupRotationalRewardedAdsCountInGame);
    r.Field("LoadedRewardedAd", &PluginManager::LoadedRewardedAd);
    r.Field("RewardedVideoAdIndex", &PluginManager::RewardedVideoAdIndex);
    r.Field("RewardedVideoAdsCount", &PluginManager::RewardedVideoAdsCount);
    r.Field("RewardPlacement", &PluginManager::RewardPlacement);
    r.Computed("CurrentDateTime", [](const PluginManager& h) { return FormatDateTime(h.CurrentDateTime()); });

    r.Op("OnServerDataLoaded", &PluginManager::OnServerDataLoaded);
    r.Op("StartupInitializeTasks", &PluginManager::StartupInitializeTasks);
    r.Op("CheckGameUpdatedVersion", &PluginManager::CheckGameUpdatedVersion);
    r.Op("OnUpdateVersionCancel", &PluginManager::OnUpdateVersionCancel);
    r.Op("ContinueToGame", &PluginManager::ContinueToGame);
    r.Op("OnHalvexAdLoaded", &PluginManager::OnHalvexAdLoaded);
    r.Op("OnAdmobInitialized", &PluginManager::OnAdmobInitialized);
    r.Op("LoadNextScene", &PluginManager::LoadNextScene);
    r.Op("OnDataLoaded", &PluginManager::OnDataLoaded);
    r.Op("ShowToast", &PluginManager::ShowToast);
    r.Op("ShowLoading", &PluginManager::ShowLoading);
    r.Op("DismissLoading", &PluginManager::DismissLoading);
    r.Op("OnNoAdsFound", &PluginManager::OnNoAdsFound);
    r.Op("NativeShare", &PluginManager::NativeShare);
    // The cast picks one overload, because the bare name is ambiguous. Here it is the one with a
    // level number, so a call by name goes through the level check.
    r.Op("ShowSharePopUp", static_cast<void (PluginManager::*)(int)>(&PluginManager::ShowSharePopUp));
    r.Op("ShowRatePopUp", static_cast<void (PluginManager::*)(int)>(&PluginManager::ShowRatePopUp));
    r.Op("RateUS", &PluginManager::RateUS);
    r.Op("MoreGames", &PluginManager::MoreGames);
    r.Op("ShowAcheivments", &PluginManager::ShowAcheivments);
    r.Op("ShowLeaderboard", &PluginManager::ShowLeaderboard);
    r.Op("UnlockAchievment", &PluginManager::UnlockAchievment);
    // An operation takes a single argument, so the name is bound to the variant that unpacks id
    // and score from one string.
    r.Op("PushScoreToLeaderboard", &PluginManager::PushScoreToLeaderboardMessage);
    r.Op("GoogleSignIn", &PluginManager::GoogleSignIn);
    r.Op("FacebookLogin", &PluginManager::FacebookLogin);
    r.Op("OnSignIn", &PluginManager::OnSignIn);
    r.Op("OnSignOut", &PluginManager::OnSignOut);
    r.Op("SetReachedPage", static_cast<void (PluginManager::*)(const std::string&)>(&PluginManager::SetReachedPage));
    r.Op("RequestInterstitial", static_cast<void (PluginManager::*)()>(&PluginManager::RequestInterstitial));
    r.Op("ShowInterstialAd", &PluginManager::ShowInterstialAd);
    r.Op("ShowLevelCompletedInterstitialAd", &PluginManager::ShowLevelCompletedInterstitialAd);
    r.Op("ShowLevelFailedInterstitialAd", &PluginManager::ShowLevelFailedInterstitialAd);
    r.Op("ShowPauseToHomeInterstitalAd", &PluginManager::ShowPauseToHomeInterstitalAd);
    r.Op("RequestRewardedVideoAd", static_cast<void (PluginManager::*)()>(&PluginManager::RequestRewardedVideoAd));
    r.Op("ShowRewardedVideoAd", static_cast<void (PluginManager::*)(RewardType_Halvex)>(&PluginManager::ShowRewardedVideoAd));
    r.Op("InterstitialFailOver", &PluginManager::InterstitialFailOver);
    r.Op("RewardedFailOver", &PluginManager::RewardedFailOver);
    r.Op("OnRewardedVideoFinished", &PluginManager::OnRewardedVideoFinished);
    r.Op("OnRewardVideoMiddleClosed", &PluginManager::OnRewardVideoMiddleClosed);
}

namespace {

// Codes handed to HubShowAlertDialog (kDialog...) and HubSignIn (kSignIn...). The receiving side
// tells requests apart by number, so a change here must be matched there.
constexpr int kDialogSharePopUp = 2;
constexpr int kDialogRatePopUp = 3;
constexpr int kDialogUpdatePopUp = 4;
constexpr int kShareCommon = 4;
constexpr int kSignInLeaderboard = 0;
constexpr int kSignInAchievements = 1;
constexpr int kSignInNone = 3;

// The ports are searched for on each call and never cached, so none is left behind as a stale
// pointer when its object goes. The result is null when no such port exists, which callers must
// test.
NativeBridgePort* BridgePort() { return engine::FindObjectOfType<NativeBridgePort>(); }
GameServicePort* GameService() { return engine::FindObjectOfType<GameServicePort>(); }
AnalyticsPort* Analytics() { return engine::FindObjectOfType<AnalyticsPort>(); }
GameDataPort* DataPort() { return engine::FindObjectOfType<GameDataPort>(); }

DateTime ToDateTime(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    // The clock reading is placed on the time line as it stands, with no zone conversion. Such
    // values can be compared with each other, but not with a UTC system clock.
    sys_days date = year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)};
    return DateTime(date) + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

DateTime DeviceNow() { return ToDateTime(engine::DeviceClock::Now()); }

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

DateTime ZeroDateTime() {
    using namespace std::chrono;
    // Midnight on the first day of year 1, which FormatDateTime prints as 0001-01-01T00:00:00.
    return DateTime(sys_days(year{1} / January / 1));
}

std::string FormatDateTime(DateTime t) {
    using namespace std::chrono;
    // Rounding down matters for times before 1970, ZeroDateTime among them. One hour before
    // 1970-01-01 gives 1969-12-31 and 23:00; a cast that truncates towards zero would give
    // 1970-01-01 and minus one hour.
    sys_days day = floor<days>(t);
    year_month_day ymd(day);
    hh_mm_ss<milliseconds> time(t - day);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    std::string s = buf;
    // The fraction appears only when it is not zero, padded to three digits: 5 ms gives ".005",
    // while a whole second ends after the seconds. A reader of this text must accept both forms.
    if (time.subseconds().count() != 0) {
        std::snprintf(buf, sizeof buf, ".%03d", int(time.subseconds().count()));
        s += buf;
    }
    return s;
}

// Empty means that the reply holds no usable time and the caller must turn to the device clock, as
// HitServer does.
std::optional<DateTime> PluginManager::StringToDateTime(const std::string& text) {
    TimeReply reply = ParseTimeReply(text);
    if (reply.useDeviceTime) return std::nullopt;
    return ToDateTime(reply.time);
}

// False also while no hub exists and until the start-up check has answered. The flag is set from
// that one check, so it does not follow later changes of the connection.
bool PluginManager::Online() { return Instance && Instance->isInternetAvailable; }

DateTime PluginManager::CurrentDateTime() const {
    auto elapsed = std::chrono::milliseconds(
        static_cast<long long>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0));
    return currentDateTime + elapsed;
}

// ---- start-up ----------------------------------------------------------------------------

void PluginManager::Awake() {
    if (Instance.isLive() && Instance.get() != this) {
        // The hub is created once; a second start-up scene must not run start-up again.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Recorded before any service can call back. Until then OnMain would queue even work that is
    // already on the main thread.
    NoteMainThread();
    engine::DontDestroyOnLoad(gameObject());
    engine::Debug::Log("Persistent data path: " + engine::Application::persistentDataPath());
    sceneHook_ = engine::SceneManager::sceneLoaded.Add([this](engine::Scene scene, engine::LoadSceneMode) {
        OnSceneLoaded(scene.name);
    });
}

void PluginManager::OnDestroy() {
    // The hook captures this, so it must be gone before the hub is. A duplicate that Awake turned
    // away never added one; its handle is still 0 and it leaves the real hub's hook alone.
    if (sceneHook_) engine::SceneManager::sceneLoaded.Remove(sceneHook_);
    sceneHook_ = 0;
}

void PluginManager::Start() {
    // A duplicate hub marked for destruction in Awake may still get here, and must not run a
    // second network check.
    if (Instance.get() != this) return;
    InternetHandler* check = InternetHandler::Instance;
    if (!check) {
        engine::Debug::LogError("PluginManager: no InternetHandler; starting offline");
        OnInternetChecked(false);
        return;
    }
    StartCoroutine(check->CheckInternetConnection([this](bool available) { OnInternetChecked(available); }));
}

void PluginManager::Update() {
    // Counted in scaled time, so the gap since the last ad does not grow while the game is paused
    // at time scale 0.
    lastShown += engine::Time::deltaTime();
    // Adapters report a fill by writing the slot; note it for the report. A fill also ends the
    // slot's back-off.
    if (LoadedAd != seenLoadedAd_) {
        if (IsAdNetwork(LoadedAd)) {
            RecordAdEvent(LoadedAd, "interstitial", "load");
            interstitialTimes_.backoff = 0;
        }
        // The last seen value turns a slot's state into an event: one fill is recorded once, not
        // once a frame. A change to a value that is no network is remembered too, so a later fill
        // by the same network counts as new.
        seenLoadedAd_ = LoadedAd;
    }
    if (LoadedRewardedAd != seenLoadedRewardedAd_) {
        if (IsAdNetwork(LoadedRewardedAd)) {
            RecordAdEvent(LoadedRewardedAd, "rewarded", "load");
            rewardedTimes_.backoff = 0;
        }
        seenLoadedRewardedAd_ = LoadedRewardedAd;
    }
    // Runs after the fills are noted, so a back-off they reset is already 0 when the slots are
    // ticked.
    TickAdSlots();
}

void PluginManager::OnInternetChecked(bool available) {
    isInternetAvailable = available;
    // The flag above must be set first, since HitServer reads it to choose between server and
    // device clock. The routine runs beside start-up, which does not wait for the time to arrive.
    StartCoroutine(HitServer());
    if (available) {
        RequestingServerData();
    } else {
        // Offline there is no version check, start-up ad or BaseScene. Setting startupDone_ keeps
        // a later version check without configuration from opening the scene a second time.
        LoadFrameworkData();
        startupDone_ = true;
        OpenNextScene();
    }
}

void PluginManager::RequestingServerData() {
    ServerDataHandler* data = ServerDataHandler::Instance;
    if (!data) {
        engine::Debug::LogError("PluginManager: no ServerDataHandler; going on without configuration");
        // With no configuration loaded this call takes the version check's first branch, which
        // opens the game instead of leaving the player in the start-up scene.
        CheckGameUpdatedVersion();
        return;
    }
    StartCoroutine(data->LoadServerData());
}

engine::Routine PluginManager::HitServer() {
    if (!isInternetAvailable) {
        currentDateTime = DeviceNow();
        co_return;
    }
    engine::WebRequest reply = co_await engine::WebRequest::Get(Endpoints::Time()).Send();
    if (reply.result() != engine::WebRequest::Result::Success) {
        // Being offline, a failed request and an unreadable reply all end on the device clock, so
        // currentDateTime is set on every path.
        currentDateTime = DeviceNow();
        co_return;
    }
    if (auto t = StringToDateTime(reply.text())) {
        currentDateTime = *t;
    } else {
        engine::Debug::LogError("Server time reply does not parse: " + reply.text().substr(0, 64));
        currentDateTime = DeviceNow();
    }
}

void PluginManager::OnServerDataLoaded() {
    // The counter starts at the full ad-to-ad delay instead of 0: with a delay of 30 it begins at
    // 30, so the first ad need not wait out a gap after an ad that was never shown.
    if (const BaseData* config = LoadedBaseData()) lastShown = config->AdsDelay.AdToAdDelay;
    CheckGameUpdatedVersion();
}

void PluginManager::StartupInitializeTasks() { CheckGameUpdatedVersion(); }

void PluginManager::CheckGameUpdatedVersion() {
    const BaseData* config = LoadedBaseData();
    if (!config) {
        // Without configuration there is no start-up ad to prepare: straight into the game.
        engine::Debug::LogError("Version check without configuration; continuing to the game");
        // OnServerDataLoaded and StartupInitializeTasks both lead here, so the flag lets only the
        // first of them open the scene.
        if (!startupDone_) {
            startupDone_ = true;
            LoadFrameworkData();
            OpenNextScene();
        }
        return;
    }
    NativeBridgePort* bridge = BridgePort();
    if (!bridge) {
        engine::Debug::LogError("Version check without the native bridge; continuing to the game");
        ContinueToGame();
        return;
    }
    std::string family;
    try {
        family = bridge->HubGetArchitecture();
    } catch (...) {
        // A bridge that throws counts as an unknown family. That leaves expected null below, and
        // the game continues without a version check.
        family.clear();
    }
    const std::string* expected = nullptr;
    if (family == "ARM") expected = &config->version.armv7;
    else if (family == "X86") expected = &config->version.x86;
    if (!expected) {
        ContinueToGame();
        return;
    }
    if (expected->empty()) {
        engine::Debug::LogError("No version text for " + family + " in the configuration; continuing to the game");
        ContinueToGame();
        return;
    }
    // The texts are compared for equality, not order. With "1.4" configured for ARM, an installed
    // "1.4" continues, while "1.3" and "1.5" both bring up the update question.
    if (*expected == engine::Application::version()) ContinueToGame();
    else ShowUpdateVersionDailog();
}

void PluginManager::ShowUpdateVersionDailog() {
    // Start-up stands still from here until OnUpdateVersionCancel or ContinueToGame is called.
    // StartupAdGuard is not running yet, so no time-out ends this wait.
    if (NativeBridgePort* bridge = BridgePort())
        bridge->HubShowAlertDialog(contract::LocalText("UpdateQuestion", "Please Update The Game To Latest Version!!!"),
                                   contract::LocalText("AnswerUpdate", "Update"), contract::LocalText("AnswerCancel", "Cancel"),
                                   kDialogUpdatePopUp);
}

void PluginManager::OnUpdateVersionCancel() { ContinueToGame(); }

void PluginManager::ContinueToGame() {
    // Both answers of the update question (and a resume after "Update") lead here; start-up
    // goes on once.
    if (continued_) return;
    continued_ = true;
    const BaseData* config = LoadedBaseData();
    // Only the first entry of MenuAds can be the start-up ad. An empty list gives NONE, which
    // matches neither branch below and leads straight to LoadNextScene.
    ADS first = config && !config->MenuAds.empty() ? config->MenuAds.front() : ADS::NONE;
    float timeout = engine::Settings::GetFloat("hub.startupAdTimeout", 15.0f);
    RecordAdEvent(first, "startup", "request");
    if (first == ADS::HALVEX) {
        // CallOp answers false when the handler is absent or lacks the operation. No guard is
        // started then, and control falls through to LoadNextScene at once.
        if (CallOp(FindLive("HalvexAdHandler_Halvex"), "Initialize")) {
            StartCoroutine(StartupAdGuard(timeout));
            return;
        }
    } else if (first == ADS::ADMOB) {
        if (AdAdapter* admob = FindAdAdapter(ADS::ADMOB)) {
            // The guard is started before the adapter, so the time-out is in place whatever the
            // adapter does. If it reports back at once, the guard later finds handedOver_ set and
            // does nothing.
            StartCoroutine(StartupAdGuard(timeout));
            admob->AdapterStart();
            return;
        }
    }
    LoadNextScene();
}

engine::Routine PluginManager::StartupAdGuard(float seconds) {
    // A start-up ad that never reports back must not keep the player in the start-up scene.
    co_await engine::WaitForSecondsRealtime(seconds);
    // A report that came in time has set handedOver_. One that comes after the time-out is turned
    // away by the same flag in LoadNextScene.
    if (!handedOver_) {
        engine::Debug::LogError("Start-up ad did not report back; continuing to the game");
        LoadNextScene();
    }
}

void PluginManager::OnHalvexAdLoaded() { LoadNextScene(); }
void PluginManager::OnAdmobInitialized() { LoadNextScene(); }

void PluginManager::OpenNextScene() {
    // An empty NextScene keeps the start-up scene open (runs that look at the start-up itself).
    if (NextScene.empty()) {
        engine::Debug::Log("PluginManager: no NextScene; staying in the start-up scene");
        return;
    }
    engine::SceneManager::LoadScene(NextScene);
}

void PluginManager::LoadNextScene() {
    // The ad callbacks, the guard and ContinueToGame all end here. Without this check a late
    // callback would start the adapters again and reload a scene under a running game.
    if (handedOver_) return;
    handedOver_ = true;
    startupDone_ = true;
    // Asks for the device's reachability at this moment, not for the result of the start-up probe,
    // so the two can differ.
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) OnDataLoaded();
    // A negative index means that the build has no such scene. The framework data is then loaded
    // here before NextScene opens.
    if (engine::SceneManager::BuildIndexOf(kBaseScene) < 0) {
        engine::Debug::LogError("No BaseScene in the build; going straight to " + NextScene);
        LoadFrameworkData();
        OpenNextScene();
        return;
    }
    engine::SceneManager::LoadScene(kBaseScene);
}

void PluginManager::OnDataLoaded() {
    if (AdAdapter* a = FindAdAdapter(ADS::IRONSOURCE)) a->AdapterStart();
    if (AdAdapter* a = FindAdAdapter(ADS::VUNGLE)) a->AdapterStart();
    // The lookup sits inside the queued function, so the handler is searched for when MainThread
    // drains its queue, not at this point.
    MainThread::Call(Func([] { CallOp(FindLive("FacebookHandler_Halvex"), "Initialize"); }));
    if (AdAdapter* a = FindAdAdapter(ADS::FACEBOOK)) a->AdapterStart();
    CallOp(FindLive("TrackInstallsHandler"), "Initialize");
    const BaseData* config = LoadedBaseData();
    // With HALVEX first in MenuAds, ContinueToGame has not started AdMob, so it is started here if
    // the interstitial list names it. With ADMOB first it was already started there, and this
    // condition prevents a second start.
    if (config && !config->MenuAds.empty() && config->MenuAds.front() == ADS::HALVEX &&
        std::find(config->InterstitialAds.begin(), config->InterstitialAds.end(), ADS::ADMOB) !=
            config->InterstitialAds.end())
        if (AdAdapter* a = FindAdAdapter(ADS::ADMOB)) a->AdapterStart();
}

void PluginManager::OnSceneLoaded(const std::string& name) {
    // The engine's own network starts once the game's first screen is up (nothing else starts it).
    if (name == NextScene && !engineAdsStarted_ && isInternetAvailable) {
        // The flag outlasts the scene, so loading NextScene again does not start the adapter
        // twice.
        engineAdsStarted_ = true;
        if (AdAdapter* a = FindAdAdapter(ADS::ENGINE)) a->AdapterStart();
    }
}

// ---- facade --------------------------------------------------------------------------------

void PluginManager::ShowToast(const std::string& msg) {
    if (NativeBridgePort* bridge = BridgePort()) bridge->HubShowToast(msg);
}
void PluginManager::ShowLoading() {
    if (NativeBridgePort* bridge = BridgePort()) bridge->HubShowLoading();
}
void PluginManager::DismissLoading() {
    if (NativeBridgePort* bridge = BridgePort()) bridge->HubDismissLoading();
}
void PluginManager::OnNoAdsFound() { DismissLoading(); }
void PluginManager::NativeShare(int nativeShare) {
    if (NativeBridgePort* bridge = BridgePort()) bridge->HubNativeShare(nativeShare);
}

void PluginManager::ShowSharePopUp() {
    const BaseData* config = LoadedBaseData();
    NativeBridgePort* bridge = BridgePort();
    if (config && bridge) bridge->HubShowAlertDialog(config->SharePopUp.message, "Share", "Cancel", kDialogSharePopUp);
}

void PluginManager::ShowSharePopUp(int levelNumber) {
    const BaseData* config = LoadedBaseData();
    // The level number is only a filter: with levels 3 and 8 configured, 8 shows the dialog and 5
    // does nothing. The overload without a number skips this test.
    if (config && Contains(config->SharePopUp.levelNumbers, levelNumber)) ShowSharePopUp();
}

void PluginManager::ShowRatePopUp() {
    NativeBridgePort* bridge = BridgePort();
    if (LoadedBaseData() && bridge) bridge->HubShowAlertDialog(contract::LocalText("RateQuestion", "Please Rate this game"),
                                                       contract::LocalText("AnswerRate", "Rate US"),
                                                       contract::LocalText("AnswerCancel", "Cancel"), kDialogRatePopUp);
}

bool PluginManager::RatePopUpDue(int levelNumber, const GameDataPort* data) {
    const BaseData* config = LoadedBaseData();
    if (!config || !config->RatePopUp.isEnabled || !Contains(config->RatePopUp.levelNumbers, levelNumber)) return false;
    // A missing port or save record means "not due", because without them it is unknown whether
    // the player has already rated.
    return data && data->HubHasRecord() && !data->HubIsRated();
}

void PluginManager::ShowRatePopUp(int levelNumber) {
    if (RatePopUpDue(levelNumber, DataPort())) ShowRatePopUp();
}

void PluginManager::RateUS() {
    engine::Application::OpenURL("market://details?id=" + UrlEncodeComponent(engine::Application::identifier()));
}

void PluginManager::MoreGames() {
    const CommonData* common = LoadedCommonData();
    if (!common) return;
    const std::string& value = common->MoreGames;
    if (value.empty()) return;
    // A dot marks the value as a package name: "com.studio.game" opens that app's store page,
    // while "My Studio" becomes a search by publisher.
    if (value.find('.') != std::string::npos)
        engine::Application::OpenURL("market://details?id=" + UrlEncodeComponent(value));
    else
        engine::Application::OpenURL("market://search?q=pub:" + UrlEncodeComponent(value));
}

void PluginManager::ShowAcheivments() {
    // The list is requested through the sign-in call, whose code says what is wanted;
    // ShowLeaderboard and GoogleSignIn use the same call with other codes.
    if (GameServicePort* s = GameService()) s->HubSignIn(kSignInAchievements);
}
void PluginManager::ShowLeaderboard() {
    if (GameServicePort* s = GameService()) s->HubSignIn(kSignInLeaderboard);
}
void PluginManager::UnlockAchievment(const std::string& id) {
    if (GameServicePort* s = GameService()) s->HubReportProgress(id, 100.0);
}
void PluginManager::PushScoreToLeaderboardMessage(const std::string& idAndScore) {
    // Split at the last comma, so the id may contain commas itself: "board,1,250" gives the id
    // "board,1" and the score 250.
    const size_t comma = idAndScore.rfind(',');
    if (comma == std::string::npos) {
        engine::Debug::LogError("PushScoreToLeaderboard: no score in \"" + idAndScore + "\"");
        return;
    }
    char* end = nullptr;
    const std::string digits = idAndScore.substr(comma + 1);
    const long long score = std::strtoll(digits.c_str(), &end, 10);
    // Both tests are needed. For "board,12x" the parse stops at the x; for "board," it stops at
    // the terminator, which looks like success, so only the empty test refuses it.
    if (digits.empty() || *end != '\0') {
        engine::Debug::LogError("PushScoreToLeaderboard: no score in \"" + idAndScore + "\"");
        return;
    }
    PushScoreToLeaderboard(idAndScore.substr(0, comma), score);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, std::int64_t score) {
    if (GameServicePort* s = GameService()) s->HubReportScore(id, score);
}
void PluginManager::GoogleSignIn() {
    GameServicePort* s = GameService();
    if (!s) return;
    // Acts as a toggle: a signed-in player is signed out, anyone else is asked to sign in with no
    // list to follow.
    if (s->HubIsSignedIn()) s->HubSignOut();
    else s->HubSignIn(kSignInNone);
}
void PluginManager::FacebookLogin(int signInType) { CallOp(FindLive("FacebookHandler_Halvex"), "Login", signInType); }

void PluginManager::OnSignIn(bool isSignIn) {
    if (BridgeManager()) CallOp(BridgeManager(), "OnSignInEvent", isSignIn);
}
// Signing out uses the same event as signing in. The flag is passed on unchanged and is all that
// tells the game which of the two happened.
void PluginManager::OnSignOut(bool isSignIn) { OnSignIn(isSignIn); }

engine::Component* PluginManager::BridgeManager() { return FindLive("BridgeManager_Halvex"); }

void PluginManager::SetReachedPage(int page) {
    if (AnalyticsPort* a = Analytics()) a->HubSetReachedPage(page);
}
void PluginManager::SetReachedPage(int page, int levelNo) {
    if (AnalyticsPort* a = Analytics()) a->HubSetReachedPage(page, levelNo);
}
void PluginManager::SetReachedPage(const std::string& pageName) {
    if (AnalyticsPort* a = Analytics()) a->HubSetReachedPage(pageName);
}
void PluginManager::SetReachedPage(const std::string& pageName, int levelNo) {
    if (AnalyticsPort* a = Analytics()) a->HubSetReachedPage(pageName, levelNo);
}

}  // namespace framework
