/*
 * Fakes six ad SDKs that answer only when the test says so. An interstitial or rewarded load
 * counts itself, fixes its outcome from the network's Script at that moment and queues the answer;
 * a show counts and queues its reward and close events. Nothing queued is raised until
 * Answers::Deliver empties the queue, on the calling thread or on a worker, so a test decides when
 * and where the adapters hear back. InstallScriptedSdks comes before any use and starts from reset
 * scripts and an empty queue; RemoveScriptedSdks drops what is still queued before it takes the
 * SDKs away.
 */
#include "tests/framework/ads/scripted_sdks.h"

#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/platform/admob_sdk.h"
#include "engine/platform/applovin_sdk.h"
#include "engine/platform/audience_network_sdk.h"
#include "engine/platform/engine_ads_sdk.h"
#include "engine/platform/ironsource_sdk.h"
#include "engine/platform/vungle_sdk.h"

namespace ads_test {

namespace {
std::mutex threadsLock;
std::vector<std::thread::id> loadThreads;
void NoteLoad() {
    std::lock_guard lock(threadsLock);
    loadThreads.push_back(std::this_thread::get_id());
}
}  // namespace

// Creates a network's script on first use. The lock covers only the lookup; the reference stays
// valid after it, because a std::map does not move its entries when others are added. A misspelt
// name yields a separate script that no SDK here reads.
Script& ScriptOf(const std::string& network) {
    static std::map<std::string, Script> scripts;
    static std::mutex lock;
    std::lock_guard guard(lock);
    return scripts[network];
}

Answers& SdkAnswers() {
    static Answers answers;
    return answers;
}

std::vector<std::thread::id> LoadThreads() {
    std::lock_guard lock(threadsLock);
    return loadThreads;
}

// Takes the whole queue out under the lock and calls the answers with the lock released, so a
// handler may queue more. If a close handler asks for the next ad, that load's answer waits for
// the next round; the loop ends when a round finds nothing, so handlers that kept asking without
// end would keep it running.
void Answers::RunAll() {
    for (;;) {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(queue_);
        }
        if (now.empty()) return;
        for (auto& fn : now) fn();
    }
}

void Answers::Deliver(bool onWorker) {
    if (!onWorker) {
        RunAll();
        return;
    }
    // The join lets the answers arrive on a foreign thread and still be finished when Deliver
    // returns, which keeps tests repeatable.
    std::thread worker([this] { RunAll(); });
    worker.join();
}

namespace {

// A load answered as the script has it at the call: counted in `loads`, then later either
// `ready` set and `loaded` raised, or `failed` raised.
template <class Loaded, class Failed>
void ScriptedLoad(const char* network, std::atomic<int> Script::*loads, std::atomic<bool>& ready, Loaded loaded,
                  Failed failed) {
    NoteLoad();
    Script& s = ScriptOf(network);
    ++(s.*loads);
    // fill is copied now, so changing the script later affects only later loads. ready is held by
    // reference and the callbacks hold a bare pointer to their owner, so that object has to live
    // until the answer has run or been cleared.
    SdkAnswers().Push([&ready, loaded, failed, fill = s.fill.load()] {
        if (fill) {
            // Set before the event, so a handler that asks at once whether the ad is loaded gets
            // true. A failed load leaves the flag as it was.
            ready = true;
            loaded();
        } else {
            failed();
        }
    });
}

// ---- AdMob ---------------------------------------------------------------------------------
namespace am = engine::admob;
class AdmobInterstitial : public am::InterstitialAd {
public:
    explicit AdmobInterstitial(std::string id) : id_(std::move(id)) {}
    const std::string& adUnitId() const override { return id_; }
    void LoadAd(const am::AdRequest&) override {
        ScriptedLoad("ADMOB", &Script::interstitialLoads, loaded_, [this] { OnAdLoaded.Invoke(); },
                     [this] { OnAdFailedToLoad.Invoke({"No fill"}); });
    }
    bool IsLoaded() override { return loaded_; }
    void Show() override {
        // exchange tests and clears in one step: one load pays for one show, and a second Show
        // without a new load counts nothing and raises nothing.
        if (!loaded_.exchange(false)) return;
        ++ScriptOf("ADMOB").interstitialShows;
        SdkAnswers().Push([this] { OnAdClosed.Invoke(); });
    }
    void Destroy() override {}

private:
    std::string id_;
    std::atomic<bool> loaded_{false};
};

class AdmobRewarded : public am::RewardBasedVideoAd {
public:
    void LoadAd(const am::AdRequest&, const std::string&) override {
        ScriptedLoad("ADMOB", &Script::rewardedLoads, loaded_, [this] { OnAdLoaded.Invoke(); },
                     [this] { OnAdFailedToLoad.Invoke({"No fill"}); });
    }
    bool IsLoaded() override { return loaded_; }
    void Show() override {
        if (!loaded_.exchange(false)) return;
        Script& s = ScriptOf("ADMOB");
        ++s.rewardedShows;
        // The reward comes before the close, so a close handler can already tell whether the
        // player earned it; with watchToEnd false only the close is raised.
        SdkAnswers().Push([this, end = s.watchToEnd.load()] {
            if (end) OnAdRewarded.Invoke({"coins", 1});
            OnAdClosed.Invoke();
        });
    }

private:
    std::atomic<bool> loaded_{false};
};

class AdmobBanner : public am::BannerView {
public:
    void LoadAd(const am::AdRequest&) override { visible_ = true; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Destroy() override {}
    bool visible() const override { return visible_; }

private:
    bool visible_ = false;
};

class Admob : public am::MobileAds {
public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<am::InterstitialAd> CreateInterstitial(const std::string& id) override {
        return std::make_shared<AdmobInterstitial>(id);
    }
    std::shared_ptr<am::RewardBasedVideoAd> RewardBasedVideo() override { return rewarded_; }
    std::shared_ptr<am::BannerView> CreateBanner(const std::string&, am::AdSize, am::AdPosition) override {
        return std::make_shared<AdmobBanner>();
    }
    std::shared_ptr<am::BannerView> CreateBanner(const std::string&, am::AdSize, int, int) override {
        return std::make_shared<AdmobBanner>();
    }

private:
    std::shared_ptr<AdmobRewarded> rewarded_ = std::make_shared<AdmobRewarded>();
};

// ---- the engine's network ------------------------------------------------------------------
namespace ea = engine::engineads;
// There is no load step here: IsReady reads fill live, so flipping the script takes effect at
// once, and Show neither checks nor uses up readiness.
class EngineAds : public ea::Advertisement {
public:
    bool isSupported() override { return true; }
    bool isInitialized() override { return started_; }
    void Initialize(const std::string&, bool) override { started_ = true; }
    bool IsReady(const std::string&) override { return ScriptOf("ENGINE").fill; }
    void Show(const std::string& placement, ea::ShowOptions options) override {
        Script& s = ScriptOf("ENGINE");
        if (placement == "rewardedVideo") ++s.rewardedShows;
        else ++s.interstitialShows;
        if (!options.resultCallback) return;
        // The callback is copied into the answer because options ends with this call.
        SdkAnswers().Push([cb = options.resultCallback, end = s.watchToEnd.load()] {
            cb(end ? ea::ShowResult::Finished : ea::ShowResult::Skipped);
        });
    }

private:
    bool started_ = false;
};

// ---- Vungle --------------------------------------------------------------------------------
namespace vg = engine::vungle;
// Keeps availability per placement, so it cannot use ScriptedLoad with its single flag. m_ guards
// the placement list and the map and is never held while an event is raised or IsRewarded is
// called, as IsRewarded takes it again and std::mutex is not recursive.
class Vungle : public vg::Vungle {
public:
    void init(const std::string&, const std::vector<std::string>& placements) override {
        std::lock_guard lock(m_);
        placements_ = placements;
    }
    bool isInitialized() override { return true; }
    bool isAdvertAvailable(const std::string& id) override {
        std::lock_guard lock(m_);
        return available_[id];
    }
    void loadAd(const std::string& id) override {
        NoteLoad();
        Script& s = ScriptOf("VUNGLE");
        if (IsRewarded(id)) ++s.rewardedLoads;
        else ++s.interstitialLoads;
        SdkAnswers().Push([this, id, fill = s.fill.load()] {
            {
                std::lock_guard lock(m_);
                // Unlike ScriptedLoad, a failed load here also clears an earlier availability.
                available_[id] = fill;
            }
            adPlayableEvent.Invoke(id, fill);
        });
    }
    void playAd(const std::string& id) override {
        {
            std::lock_guard lock(m_);
            if (!available_[id]) return;
            available_[id] = false;
        }
        Script& s = ScriptOf("VUNGLE");
        if (IsRewarded(id)) ++s.rewardedShows;
        else ++s.interstitialShows;
        SdkAnswers().Push([this, id, end = s.watchToEnd.load()] {
            vg::AdFinishedEventArgs e;
            e.IsCompletedView = end;
            onAdFinishedEvent.Invoke(id, e);
        });
    }
    void onPause() override {}
    void onResume() override {}

private:
    // The first placement given to init is the rewarded one: after init with A and B, only A
    // counts as rewarded. Before init the list is empty and each id counts as interstitial.
    bool IsRewarded(const std::string& id) {
        std::lock_guard lock(m_);
        return !placements_.empty() && placements_.front() == id;
    }
    std::mutex m_;
    std::vector<std::string> placements_;
    std::map<std::string, bool> available_;
};

// ---- ironSource ----------------------------------------------------------------------------
namespace is = engine::ironsource;
// Only interstitials are loaded on request. Rewarded videos follow fill directly, with no load to
// count, and showRewardedVideo runs whatever the readiness.
class IronSource : public is::IronSource {
public:
    void init(const std::string&, const std::vector<std::string>&) override {}
    void validateIntegration() override {}
    void loadInterstitial() override {
        ScriptedLoad("IRONSOURCE", &Script::interstitialLoads, ready_, [this] { onInterstitialAdReadyEvent.Invoke(); },
                     [this] { onInterstitialAdLoadFailedEvent.Invoke({509, "No fill"}); });
    }
    bool isInterstitialReady() override { return ready_; }
    void showInterstitial() override {
        if (!ready_.exchange(false)) return;
        ++ScriptOf("IRONSOURCE").interstitialShows;
        SdkAnswers().Push([this] { onInterstitialAdClosedEvent.Invoke(); });
    }
    bool isRewardedVideoAvailable() override { return ScriptOf("IRONSOURCE").fill; }
    void showRewardedVideo() override {
        Script& s = ScriptOf("IRONSOURCE");
        ++s.rewardedShows;
        SdkAnswers().Push([this, end = s.watchToEnd.load()] {
            if (end) onRewardedVideoAdRewardedEvent.Invoke({});
            onRewardedVideoAdClosedEvent.Invoke();
        });
    }
    void onApplicationPause(bool) override {}

private:
    std::atomic<bool> ready_{false};
};

// ---- Audience Network ----------------------------------------------------------------------
namespace an = engine::audience;
// What the two kinds of ad share: a placement, and loaded until shown or disposed.
template <class Ad>
class AudienceAd : public Ad {
public:
    explicit AudienceAd(std::string id) : id_(std::move(id)) {}
    const std::string& placementId() const override { return id_; }
    void Register(engine::GameObject*) override {}
    bool IsValid() override { return valid_; }
    // Bars later LoadAd and Show calls; an answer already queued is still raised.
    void Dispose() override { disposed_ = true; }

protected:
    std::string id_;
    std::atomic<bool> valid_{false}, disposed_{false};
};

class AudienceInterstitial : public AudienceAd<an::InterstitialAd> {
public:
    using AudienceAd::AudienceAd;
    void LoadAd() override {
        if (disposed_) return;
        ScriptedLoad("FACEBOOK", &Script::interstitialLoads, valid_, [this] { InterstitialAdDidLoad.Invoke(); },
                     [this] { InterstitialAdDidFailWithError.Invoke("No fill"); });
    }
    bool Show() override {
        if (disposed_ || !valid_.exchange(false)) return false;
        ++ScriptOf("FACEBOOK").interstitialShows;
        SdkAnswers().Push([this] { InterstitialAdDidClose.Invoke(); });
        return true;
    }
};

class AudienceRewarded : public AudienceAd<an::RewardedVideoAd> {
public:
    using AudienceAd::AudienceAd;
    void LoadAd() override {
        if (disposed_) return;
        ScriptedLoad("FACEBOOK", &Script::rewardedLoads, valid_, [this] { RewardedVideoAdDidLoad.Invoke(); },
                     [this] { RewardedVideoAdDidFailWithError.Invoke("No fill"); });
    }
    bool Show() override {
        if (disposed_ || !valid_.exchange(false)) return false;
        Script& s = ScriptOf("FACEBOOK");
        ++s.rewardedShows;
        SdkAnswers().Push([this, end = s.watchToEnd.load()] {
            if (end) {
                RewardedVideoAdComplete.Invoke();
                RewardedVideoAdDidSucceed.Invoke();
            } else {
                RewardedVideoAdDidFail.Invoke();
            }
            RewardedVideoAdDidClose.Invoke();
        });
        return true;
    }
};

class Audience : public an::AudienceNetwork {
public:
    std::shared_ptr<an::InterstitialAd> CreateInterstitial(const std::string& id) override {
        auto ad = std::make_shared<AudienceInterstitial>(id);
        made_.push_back(ad);  // outlives the adapter's release, as the SDK's own objects do
        return ad;
    }
    std::shared_ptr<an::RewardedVideoAd> CreateRewardedVideo(const std::string& id) override {
        auto ad = std::make_shared<AudienceRewarded>(id);
        made_.push_back(ad);
        return ad;
    }

private:
    // A shared_ptr to void holds both kinds of ad in one list and still destroys each with its own
    // type. The extra owner keeps the bare pointers in queued answers valid after the adapter has
    // let go of its ad.
    std::vector<std::shared_ptr<void>> made_;
};

// ---- AppLovin: answers are named messages on the main thread --------------------------------
namespace al = engine::applovin;
class AppLovin : public al::AppLovin {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    void SetTestAdsEnabled(const std::string&) override {}
    void SetAdListener(const std::string& name) override { listener_ = name; }
    bool HasPreloadedInterstitial() override { return inter_; }
    void PreloadInterstitial() override {
        NoteLoad();
        Script& s = ScriptOf("APPLOVIN");
        ++s.interstitialLoads;
        // The flag changes only when the answer is delivered, just before the message, so a
        // listener that checks readiness on receipt sees the new state. LOADFAILED is the same
        // text for both kinds of ad, so it does not tell which one failed.
        Send(s.fill ? al::LOADEDINTER : al::LOADFAILED, [this, fill = s.fill.load()] { inter_ = fill; });
    }
    void ShowInterstitial() override {
        if (!inter_.exchange(false)) return;
        ++ScriptOf("APPLOVIN").interstitialShows;
        Send(al::HIDDENINTER);
    }
    bool IsIncentInterstitialReady() override { return rewarded_; }
    void LoadRewardedInterstitial() override {
        NoteLoad();
        Script& s = ScriptOf("APPLOVIN");
        ++s.rewardedLoads;
        Send(s.fill ? al::LOADEDREWARDED : al::LOADFAILED, [this, fill = s.fill.load()] { rewarded_ = fill; });
    }
    void ShowRewardedInterstitial() override {
        if (!rewarded_.exchange(false)) return;
        Script& s = ScriptOf("APPLOVIN");
        ++s.rewardedShows;
        // The verdict is queued ahead of the hidden message, so the listener knows about the
        // reward when the ad goes away.
        if (s.watchToEnd) Send(al::REWARDAPPROVED);
        else Send(al::USERCLOSEDEARLY);
        Send(al::HIDDENREWARDED);
    }

private:
    // Looks the listener up by name on delivery, not when queued, so the message reaches the
    // object bearing that name at that time. If there is none, the message is dropped, though
    // before has already run.
    void Send(const std::string& text, std::function<void()> before = {}) {
        SdkAnswers().Push([this, text, before] {
            if (before) before();
            if (engine::GameObject* go = engine::GameObject::Find(listener_)) go->SendMessage(al::kEventMessage, text);
        });
    }
    std::string listener_;
    std::atomic<bool> inter_{false}, rewarded_{false};
};

}  // namespace

void InstallScriptedSdks() {
    for (const char* n : {"ADMOB", "ENGINE", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN"}) ScriptOf(n).Reset();
    // Answers left from an earlier test point into SDK objects that the Install calls below
    // replace, so they go first, unraised.
    SdkAnswers().Clear();
    {
        std::lock_guard lock(threadsLock);
        loadThreads.clear();
    }
    am::MobileAds::Install(std::make_shared<Admob>());
    ea::Advertisement::Install(std::make_shared<EngineAds>());
    vg::Vungle::Install(std::make_shared<Vungle>());
    is::IronSource::Install(std::make_shared<IronSource>());
    an::AudienceNetwork::Install(std::make_shared<Audience>());
    al::AppLovin::Install(std::make_shared<AppLovin>());
}

void RemoveScriptedSdks() {
    // Cleared before the SDKs go, since a queued answer could otherwise call into a destroyed ad.
    // The scripts and the noted threads stay readable until the next install.
    SdkAnswers().Clear();
    am::MobileAds::Install(nullptr);
    ea::Advertisement::Install(nullptr);
    vg::Vungle::Install(nullptr);
    is::IronSource::Install(nullptr);
    an::AudienceNetwork::Install(nullptr);
    al::AppLovin::Install(nullptr);
}

}  // namespace ads_test
