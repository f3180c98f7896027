#pragma once
// The service hub: runs the framework's start-up (connectivity, server time, remote
// configuration, version check, start-up ad, hand-over to "BaseScene" or straight to the game)
// and is the one facade through which the game reaches ads, the native bridge, the game
// service and analytics. Lives on the object "PluginManager" and survives every scene load.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/ad_types.h"
#include "framework/hub/reward_type_halvex.h"

namespace framework {

class GameDataPort;
class ServerDataHandler;
struct BaseData;
struct CommonData;

// Calendar date and time, no time zone; the zero value is year 1, 1 January, 00:00:00.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
DateTime ZeroDateTime();
// "2021-03-05T14:07:09" (milliseconds only when not zero).
std::string FormatDateTime(DateTime t);

class PluginManager : public engine::MonoBehaviour {
    RR_COMPONENT(PluginManager, engine::MonoBehaviour)
public:
    std::string CommonDataURL;
    std::string BaseDataURL;
    static inline engine::StaticInstance<PluginManager> Instance;
    bool isPotraitGame = false;
    std::string NextScene;
    float lastShown = 0;
    bool isInternetAvailable = false;
    DateTime currentDateTime = ZeroDateTime();
    ADS LoadedAd = ADS::NONE;
    static inline int RotationInterstitialAdsPreference = -1;
    static inline int RotationRewardedAdsPreference = -1;
    int RequestInterstitialIndex = 0;
    int BackupRotationalInterstitialAdsCountInGame = 0;
    int BackupRotationalRewardedAdsCountInGame = 0;
    ADS LoadedRewardedAd = ADS::NONE;
    int RewardedVideoAdIndex = 0;
    int RewardedVideoAdsCount = 0;
    RewardType_Halvex RewardPlacement = RewardType_Halvex::Revive;
    // Set with RewardPlacement when a rewarded video is shown; see TakeRewardDone().
    std::function<void()> RewardDone;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up.
    void OnServerDataLoaded();
    void StartupInitializeTasks();
    void CheckGameUpdatedVersion();
    void ShowUpdateVersionDailog();
    void OnUpdateVersionCancel();
    void ContinueToGame();
    void OnHalvexAdLoaded();
    void OnAdmobInitialized();
    void LoadNextScene();
    // Loads NextScene (nothing when it is empty).
    void OpenNextScene();
    void OnDataLoaded();
    DateTime CurrentDateTime() const;
    // Whether the hub is there and has the network (isInternetAvailable).
    static bool Online();
    // Nothing when the text is not DD-MM-YYYY#HH:MM:SS with a real calendar date and time.
    static std::optional<DateTime> StringToDateTime(const std::string& text);

    // Native bridge, store links, game service, analytics.
    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    void OnNoAdsFound();
    void NativeShare(int nativeShare);
    void ShowSharePopUp();
    void ShowSharePopUp(int levelNumber);
    void ShowRatePopUp();
    void ShowRatePopUp(int levelNumber);
    // Whether the rating pop-up is due after that level: enabled in the configuration for it,
    // and `data` holds a record that is not rated yet.
    static bool RatePopUpDue(int levelNumber, const GameDataPort* data);
    void RateUS();
    void MoreGames();
    void ShowAcheivments();
    void ShowLeaderboard();
    void UnlockAchievment(const std::string& id);
    void PushScoreToLeaderboard(const std::string& id, std::int64_t score);
    // The same as a named message with one text argument, "id,score" (the game's screens send it so).
    void PushScoreToLeaderboardMessage(const std::string& idAndScore);
    void GoogleSignIn();
    void FacebookLogin(int signInType);
    void OnSignIn(bool isSignIn);
    void OnSignOut(bool isSignIn);
    void SetReachedPage(int page);
    void SetReachedPage(int page, int levelNo);
    void SetReachedPage(const std::string& pageName);
    void SetReachedPage(const std::string& pageName, int levelNo);

    // Ad mediation: game-facing.
    void RequestInterstitial();
    void ShowInterstialAd();
    void ShowLevelCompletedInterstitialAd();
    void ShowLevelFailedInterstitialAd();
    void ShowPauseToHomeInterstitalAd();
    void RequestRewardedVideoAd();
    void ShowRewardedVideoAd(RewardType_Halvex placement);
    // The same, with the game's part of the reward: `onDone` runs on the main thread once the
    // video has been watched to the end (BridgeManager_Halvex takes it with the grant).
    void ShowRewardedVideoAd(RewardType_Halvex placement, std::function<void()> onDone);
    // The game's part of the reward of the video on show (empty when none); taken once.
    std::function<void()> TakeRewardDone();

    // Ad mediation: adapter-facing. The fail-over steps run when a network cannot supply an
    // ad; a walk ends after one pass over its list without a fill (slot back to NONE).
    void RequestInterstitial(int index);
    void RequestRewardedVideoAd(int index);
    void InterstitialFailOver();
    void RewardedFailOver();
    // An SDK's answer to the slot's pending request, for adapters whose network answers later:
    // it counts only while the slot is LOADING at that network. A request with no answer within
    // "hub.adLoadTimeout" seconds of real time has counted as failed and the walk has moved on;
    // its late answer is then logged and ignored.
    void InterstitialLoaded(ADS network);
    void InterstitialFailed(ADS network);
    void RewardedLoaded(ADS network);
    void RewardedFailed(ADS network);
    void OnRewardedVideoFinished();
    void OnRewardVideoMiddleClosed();

    // What the mediation did this run, for diagnostics and the scenario report.
    struct AdEvent {
        double t = 0;
        std::string network;  // "VUNGLE", ... or "" for a slot event
        std::string kind;     // "interstitial" or "rewarded"
        std::string op;       // "request", "load", "fail", "show", "reward", "closed", "exhausted"
    };
    static const std::vector<AdEvent>& AdEvents();
    static void RecordAdEvent(ADS network, const std::string& kind, const std::string& op);
    static void ClearAdEvents();

private:
    engine::Routine HitServer();
    engine::Routine AdMoment(float delay, int page);
    void OnInternetChecked(bool available);
    void RequestingServerData();
    engine::Routine StartupAdGuard(float seconds);
    void OnSceneLoaded(const std::string& name);
    static engine::Component* BridgeManager();

    // Networks tried since the walk of each slot began; a walk ends when it reaches the list
    // length without a fill.
    int interstitialWalkSteps_ = 0;
    int rewardedWalkSteps_ = 0;
    // Per slot, on the real-time clock: when the pending network was asked (-1: none), when a
    // walk that ended without a fill tries again (-1: not due), and the wait before the next
    // such retry (0: "hub.adRetryDelay"; doubles up to "hub.adRetryDelayMax", back on a fill).
    struct SlotTimes {
        double askedAt = -1;
        double retryAt = -1;
        double backoff = 0;
    };
    SlotTimes interstitialTimes_;
    SlotTimes rewardedTimes_;
    void TickAdSlots();
    // The network the slot's current index names in `list`, or NONE.
    static ADS EntryAt(const std::vector<ADS>& list, int index);
    static bool Awaited(ADS slot, const std::vector<ADS>* list, int index, ADS network, const char* kind,
                        const char* answer);
    void ScheduleRetry(SlotTimes& times, const char* kind);
    bool startupDone_ = false;   // left the start-up scene's sequence (either way)
    bool continued_ = false;     // ContinueToGame ran
    bool handedOver_ = false;    // LoadNextScene ran
    bool engineAdsStarted_ = false;
    int sceneHook_ = 0;
    ADS seenLoadedAd_ = ADS::NONE;
    ADS seenLoadedRewardedAd_ = ADS::NONE;
};

}  // namespace framework
