// The services a build without stand-ins or real SDKs answers with: nothing fills, nothing
// signs in, events go nowhere. Failures are answered at once, inside the call, so a caller
// waiting for an answer never waits forever.
#include "engine/platform/admob_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/applovin_sdk.h"
#include "engine/platform/audience_network_sdk.h"
#include "engine/platform/engine_ads_sdk.h"
#include "engine/platform/facebook_sdk.h"
#include "engine/platform/game_service.h"
#include "engine/platform/ironsource_sdk.h"
#include "engine/platform/push_sdk.h"
#include "engine/platform/twitter_sdk.h"
#include "engine/platform/vungle_sdk.h"

namespace engine {
namespace {
// Shared reason for most of the failures below, so logs from different services read alike.
constexpr const char* kNoSdk = "no SDK";

namespace nadmob {
using namespace admob;
// The load fails inside LoadAd itself, so a handler must be attached before the call or it misses
// the answer. A handler that loads again straight away would recurse without end.
class Interstitial : public InterstitialAd {
public:
    explicit Interstitial(std::string id) : id_(std::move(id)) {}
    // The id is kept although no ad is ever requested, so callers can still tell their ad objects
    // apart.
    const std::string& adUnitId() const override { return id_; }
    void LoadAd(const AdRequest&) override { OnAdFailedToLoad.Invoke({kNoSdk}); }
    bool IsLoaded() override { return false; }
    void Show() override {}
    void Destroy() override {}

private:
    std::string id_;
};
// Here the ad unit belongs to the load and not to the object, so nothing is stored. Failure is
// again raised before LoadAd returns.
class Rewarded : public RewardBasedVideoAd {
public:
    void LoadAd(const AdRequest&, const std::string&) override { OnAdFailedToLoad.Invoke({kNoSdk}); }
    bool IsLoaded() override { return false; }
    void Show() override {}
};
class Banner : public BannerView {
public:
    void LoadAd(const AdRequest&) override { OnAdFailedToLoad.Invoke({kNoSdk}); }
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
    // Stays false even after Show(), so layout code that asks never makes room for a banner.
    bool visible() const override { return false; }
};
class Sdk : public MobileAds {
public:
    void Initialize(const std::string&) override {}
    // Each call gives a separate object with its own events, so handlers on one interstitial do
    // not hear another's failures.
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override { return std::make_shared<Interstitial>(id); }
    std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override {
        // Made on first request and then shared: a handler added through one call to
        // RewardBasedVideo() hears the failure of a load started through another. A new object
        // each time would lose those handlers.
        if (!rewarded_) rewarded_ = std::make_shared<Rewarded>();
        return rewarded_;
    }
    // Both overloads drop the id, size and position, since the banner they return never appears.
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override { return std::make_shared<Banner>(); }
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, int, int) override { return std::make_shared<Banner>(); }

private:
    std::shared_ptr<Rewarded> rewarded_;
};
}  // namespace nadmob

class NullEngineAds : public engineads::Advertisement {
public:
    bool isSupported() override { return false; }
    bool isInitialized() override { return false; }
    void Initialize(const std::string&, bool) override {}
    bool IsReady(const std::string&) override { return false; }
    void Show(const std::string&, engineads::ShowOptions o) override {
        // Failed is reported before Show() returns, so the caller must have its own state ready
        // beforehand. The callback is optional, and calling an empty std::function would throw,
        // hence the test.
        if (o.resultCallback) o.resultCallback(engineads::ShowResult::Failed);
    }
};

class NullVungle : public vungle::Vungle {
public:
    void init(const std::string&, const std::vector<std::string>&) override {}
    bool isInitialized() override { return false; }
    bool isAdvertAvailable(const std::string&) override { return false; }
    // The answer is the playable event with false for the same id, so a handler serving several
    // placements knows which one has no advert.
    void loadAd(const std::string& id) override { adPlayableEvent.Invoke(id, false); }
    // Raises no event, so callers must ask isAdvertAvailable() first and not wait for a playback
    // result.
    void playAd(const std::string&) override {}
    void onPause() override {}
    void onResume() override {}
};

class NullIronSource : public ironsource::IronSource {
public:
    void init(const std::string&, const std::vector<std::string>&) override {}
    void validateIntegration() override {}
    // The braces fill IronSourceError in order, code and then description, and the event fires
    // before loadInterstitial() returns.
    void loadInterstitial() override { onInterstitialAdLoadFailedEvent.Invoke({510, kNoSdk}); }
    bool isInterstitialReady() override { return false; }
    void showInterstitial() override {}
    // Availability starts and stays false, so no change event is raised; a caller that needs the
    // state at startup has to ask here.
    bool isRewardedVideoAvailable() override { return false; }
    void showRewardedVideo() override {}
    void onApplicationPause(bool) override {}
};

namespace naudience {
using namespace audience;
class Inter : public InterstitialAd {
public:
    explicit Inter(std::string id) : id_(std::move(id)) {}
    const std::string& placementId() const override { return id_; }
    // The object pointer is neither stored nor used, so the ad does not depend on how long the
    // GameObject lives.
    void Register(GameObject*) override {}
    // This event takes the bare message, not an error structure. It fires inside the call, so
    // handlers must be attached first.
    void LoadAd() override { InterstitialAdDidFailWithError.Invoke(kNoSdk); }
    bool IsValid() override { return false; }
    // The false result is the whole answer: no event follows a refused Show().
    bool Show() override { return false; }
    void Dispose() override {}

private:
    std::string id_;
};
// Follows the same pattern as Inter, with the failure sent through the rewarded video's own event.
class Rewarded : public RewardedVideoAd {
public:
    explicit Rewarded(std::string id) : id_(std::move(id)) {}
    const std::string& placementId() const override { return id_; }
    void Register(GameObject*) override {}
    void LoadAd() override { RewardedVideoAdDidFailWithError.Invoke(kNoSdk); }
    bool IsValid() override { return false; }
    bool Show() override { return false; }
    void Dispose() override {}

private:
    std::string id_;
};
class Sdk : public AudienceNetwork {
public:
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override { return std::make_shared<Inter>(id); }
    // Unlike the shared rewarded ad in nadmob, each call makes a new object, so handlers have to
    // be attached to every one.
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& id) override { return std::make_shared<Rewarded>(id); }
};
}  // namespace naudience

// Without an SDK no event message is ever sent, so a pending load would wait forever; the
// caller tests readiness, which stays false.
class NullAppLovin : public applovin::AppLovin {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    void SetTestAdsEnabled(const std::string&) override {}
    void SetAdListener(const std::string&) override {}
    // This and IsIncentInterstitialReady() are the only answers this service gives; the preload
    // and load calls change neither.
    bool HasPreloadedInterstitial() override { return false; }
    void PreloadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsIncentInterstitialReady() override { return false; }
    void LoadRewardedInterstitial() override {}
    void ShowRewardedInterstitial() override {}
};

class NullFB : public facebook::FB {
public:
    bool IsInitialized() override { return false; }
    void Init(std::function<void()>) override {}
    void ActivateApp() override {}
    bool IsLoggedIn() override { return false; }
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const facebook::ILoginResult&)> cb) override {
        // Login ends inside the call with the error text in the result, and IsLoggedIn() stays
        // false afterwards.
        if (cb) cb({kNoSdk, false, ""});
    }
    void LogOut() override {}
    void API(const std::string&, facebook::HttpMethod, std::function<void(const facebook::IGraphResult&)> cb) override {
        // The path and method are ignored, so every request gets the same error whatever it asks
        // for.
        if (cb) cb({kNoSdk, false, ""});
    }
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const facebook::IShareResult&)> cb) override {
        if (cb) cb({kNoSdk, false, "", ""});
    }
    // The mode is remembered only so that shareDialogMode() returns what was set; ShareLink() does
    // not read it.
    void SetShareDialogMode(facebook::ShareDialogMode m) override { mode_ = m; }
    facebook::ShareDialogMode shareDialogMode() override { return mode_; }
    void LogAppEvent(const std::string&, std::optional<float>, const std::map<std::string, facebook::AppEventParameter>&) override {}

private:
    facebook::ShareDialogMode mode_ = facebook::ShareDialogMode::AUTOMATIC;
};

class NullTwitter : public twitter::Twitter {
public:
    void Init() override {}
    void LogIn(std::function<void(const twitter::TwitterSession&)>, std::function<void(const twitter::ApiError&)> failure) override {
        // The success callback is never used, because no session can exist here. The failure
        // carries code 0 and the shared text, and Session() stays empty to match.
        if (failure) failure({0, kNoSdk});
    }
    void LogOut() override {}
    std::optional<twitter::TwitterSession> Session() override { return std::nullopt; }
};

namespace ngame {
using namespace gameservice;
class Saved : public SavedGameClient {
public:
    void OpenWithAutomaticConflictResolution(const std::string& f, DataSource, ConflictResolutionStrategy,
                                             std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> cb) override {
        // Without a callback there is no one to answer, so the metadata is not built.
        if (!cb) return;
        SavedGameMetadata m;
        // The requested name is handed back so that a shared handler can tell which open failed:
        // opening "slot1" answers InternalError with Filename "slot1".
        m.Filename = f;
        cb(SavedGameRequestStatus::InternalError, m);
    }
    void ReadBinaryData(const SavedGameMetadata&, std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)> cb) override {
        // The byte list is empty because the read failed, so callers must check the status before
        // treating it as an empty save.
        if (cb) cb(SavedGameRequestStatus::InternalError, {});
    }
    void CommitUpdate(const SavedGameMetadata& g, const SavedGameMetadataUpdate&, const std::vector<std::uint8_t>&,
                      std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> cb) override {
        // The caller's metadata comes back unchanged and the data is dropped, so the game must not
        // count the save as stored.
        if (cb) cb(SavedGameRequestStatus::InternalError, g);
    }
};
class Service : public GameService {
public:
    void InitializeInstance(const ClientConfiguration&) override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool, const std::string&)> cb) override {
        // Sign-in is refused at once with its own text instead of the shared one, and
        // IsAuthenticated() agrees from then on.
        if (cb) cb(false, "no game service");
    }
    bool IsAuthenticated() override { return false; }
    void SignOut() override {}
    void ShowLeaderboardUI() override {}
    void ShowAchievementsUI() override {}
    void ReportScore(long long, const std::string&, std::function<void(bool)> cb) override {
        // Nothing is queued for later: a false here, and from the two achievement calls below,
        // means the value is lost unless the caller keeps it.
        if (cb) cb(false);
    }
    void ReportProgress(const std::string&, double, std::function<void(bool)> cb) override {
        if (cb) cb(false);
    }
    void IncrementAchievement(const std::string&, int, std::function<void(bool)> cb) override {
        if (cb) cb(false);
    }
    // Usable without signing in, since its operations answer with an error. The reference points
    // into this object and must not outlive it.
    SavedGameClient& SavedGame() override { return saved_; }

private:
    Saved saved_;
};
}  // namespace ngame

class NullGameAnalytics : public analytics::GameAnalytics {
public:
    void Initialize() override {}
    // Stays false after Initialize(), so code must not hold events back in a loop until it turns
    // true.
    bool isInitialized() override { return false; }
    void NewDesignEvent(const std::string&) override {}
    void NewDesignEvent(const std::string&, float) override {}
};
class NullCrashlytics : public analytics::Crashlytics {
public:
    // Custom entries and plain log lines are both discarded, so callers need no check for a
    // missing service before logging.
    void LogCustom(const std::string&, const std::map<std::string, std::string>&) override {}
    void Log(const std::string&) override {}
};
class NullEngineAnalytics : public analytics::EngineAnalytics {
public:
    void CustomEvent(const std::string&, const std::map<std::string, analytics::EventValue>&) override {}
};
class NullPush : public push::PushService {
public:
    void SetLogLevel(push::LogLevel, push::LogLevel) override {}
    void SetRequiresUserPrivacyConsent(bool) override {}
    void StartInit(const std::string&) override {}
    void EndInit() override {}
    void SetInFocusDisplaying(push::InFocusDisplay) override {}
    // Stays false even after StartInit() and EndInit(), which keep no state.
    bool started() override { return false; }
};
}  // namespace

// Each MakeNull() returns a fresh instance with its own state and installs nothing itself. The
// classes above are local to this source file, so these functions are the way for other code to
// obtain them.
std::shared_ptr<admob::MobileAds> admob::MobileAds::MakeNull() { return std::make_shared<nadmob::Sdk>(); }
std::shared_ptr<engineads::Advertisement> engineads::Advertisement::MakeNull() { return std::make_shared<NullEngineAds>(); }
std::shared_ptr<vungle::Vungle> vungle::Vungle::MakeNull() { return std::make_shared<NullVungle>(); }
std::shared_ptr<ironsource::IronSource> ironsource::IronSource::MakeNull() { return std::make_shared<NullIronSource>(); }
std::shared_ptr<audience::AudienceNetwork> audience::AudienceNetwork::MakeNull() { return std::make_shared<naudience::Sdk>(); }
std::shared_ptr<applovin::AppLovin> applovin::AppLovin::MakeNull() { return std::make_shared<NullAppLovin>(); }
std::shared_ptr<facebook::FB> facebook::FB::MakeNull() { return std::make_shared<NullFB>(); }
std::shared_ptr<twitter::Twitter> twitter::Twitter::MakeNull() { return std::make_shared<NullTwitter>(); }
std::shared_ptr<gameservice::GameService> gameservice::GameService::MakeNull() { return std::make_shared<ngame::Service>(); }
std::shared_ptr<analytics::GameAnalytics> analytics::GameAnalytics::MakeNull() { return std::make_shared<NullGameAnalytics>(); }
std::shared_ptr<analytics::Crashlytics> analytics::Crashlytics::MakeNull() { return std::make_shared<NullCrashlytics>(); }
std::shared_ptr<analytics::EngineAnalytics> analytics::EngineAnalytics::MakeNull() { return std::make_shared<NullEngineAnalytics>(); }
std::shared_ptr<push::PushService> push::PushService::MakeNull() { return std::make_shared<NullPush>(); }

}  // namespace engine
