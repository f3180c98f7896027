// Every ad network's stand-in through its own SDK interface: fill and no fill, the placeholder
// panel, rewarded videos watched to the end or closed early, and the thread callbacks arrive on.
#include <atomic>
#include <functional>
#include <mutex>
#include <set>

#include "engine/core/game_object.h"
#include "engine/platform/admob_sdk.h"
#include "engine/platform/applovin_sdk.h"
#include "engine/platform/audience_network_sdk.h"
#include "engine/platform/engine_ads_sdk.h"
#include "engine/platform/ironsource_sdk.h"
#include "engine/platform/platform_record.h"
#include "engine/platform/vungle_sdk.h"
#include "engine/sdk/answer_queue.h"
#include "engine/ui/rect_transform.h"
#include "tests/sdk/sdk_test_support.h"

namespace engine::sdktest {
namespace {

// What the callbacks saw; they may run on the stand-ins' worker.
struct Seen {
    std::atomic<int> loaded{0}, failed{0}, rewarded{0}, closed{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    void on() {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    }
};

// One network as a test drives it: start, request, readiness and show, for both ad kinds.
struct Driver {
    std::string key;
    std::string display;
    bool loadEvents = true;      // the network reports a load by callback or message
    bool rewardedOnRequest = true;  // false: rewarded videos load by themselves after the start
    bool messages = false;        // answers by named messages (always on the main thread)
    std::function<void()> start;
    std::function<void()> requestInter, showInter, requestRewarded, showRewarded;
    std::function<bool()> interReady, rewardedReady;
    std::function<void()> poll;  // turns received messages into what was seen
};

Driver makeDriver(const std::string& key, Seen& seen, MessageSink* sink) {
    Driver d;
    d.key = key;
    auto load = [&seen] { seen.on(), ++seen.loaded; };
    auto fail = [&seen] { seen.on(), ++seen.failed; };
    auto reward = [&seen] { seen.on(), ++seen.rewarded; };
    auto close = [&seen] { seen.on(), ++seen.closed; };
    if (key == "admob") {
        d.display = "AdMob";
        auto inter = admob::MobileAds::Get().CreateInterstitial("inter-unit");
        auto rv = admob::MobileAds::Get().RewardBasedVideo();
        d.start = [inter, rv, load, fail, reward, close] {
            for (auto* e : {&inter->OnAdLoaded, &rv->OnAdLoaded}) e->Add(load);
            inter->OnAdFailedToLoad.Add([fail](admob::AdFailedToLoadEventArgs) { fail(); });
            rv->OnAdFailedToLoad.Add([fail](admob::AdFailedToLoadEventArgs) { fail(); });
            rv->OnAdRewarded.Add([reward](admob::Reward) { reward(); });
            for (auto* e : {&inter->OnAdClosed, &rv->OnAdClosed}) e->Add(close);
        };
        d.requestInter = [inter] { inter->LoadAd({}); };
        d.interReady = [inter] { return inter->IsLoaded(); };
        d.showInter = [inter] { inter->Show(); };
        d.requestRewarded = [rv] { rv->LoadAd({}, "rewarded-unit"); };
        d.rewardedReady = [rv] { return rv->IsLoaded(); };
        d.showRewarded = [rv] { rv->Show(); };
    } else if (key == "engineads") {
        d.display = "Engine Ads";
        d.loadEvents = false;
        d.rewardedOnRequest = false;
        auto& ads = engineads::Advertisement::Get();
        d.start = [&ads] { ads.Initialize("game", true); };
        d.requestInter = d.requestRewarded = [] {};
        d.interReady = [&ads] { return ads.IsReady("video"); };
        d.rewardedReady = [&ads] { return ads.IsReady("rewardedVideo"); };
        auto show = [&ads, reward, close](const char* p) {
            ads.Show(p, {[reward, close](engineads::ShowResult r) {
                         if (r == engineads::ShowResult::Finished) reward();
                         if (r != engineads::ShowResult::Failed) close();
                     }});
        };
        d.showInter = [show] { show("video"); };
        d.showRewarded = [show] { show("rewardedVideo"); };
    } else if (key == "vungle") {
        d.display = "Vungle";
        auto& v = vungle::Vungle::Get();
        d.start = [&v, load, fail, reward, close] {
            v.adPlayableEvent.Add([load, fail](std::string, bool playable) { playable ? load() : fail(); });
            v.onAdFinishedEvent.Add([reward, close](std::string, vungle::AdFinishedEventArgs a) {
                if (a.IsCompletedView) reward();
                close();
            });
            v.init("app", {"REWARDED", "SKIPPABLE"});
        };
        d.requestInter = [&v] { v.loadAd("SKIPPABLE"); };
        d.interReady = [&v] { return v.isAdvertAvailable("SKIPPABLE"); };
        d.showInter = [&v] { v.playAd("SKIPPABLE"); };
        d.requestRewarded = [&v] { v.loadAd("REWARDED"); };
        d.rewardedReady = [&v] { return v.isAdvertAvailable("REWARDED"); };
        d.showRewarded = [&v] { v.playAd("REWARDED"); };
    } else if (key == "ironsource") {
        d.display = "ironSource";
        d.rewardedOnRequest = false;
        auto& is = ironsource::IronSource::Agent();
        d.start = [&is, load, fail, reward, close] {
            is.onInterstitialAdReadyEvent.Add(load);
            is.onInterstitialAdLoadFailedEvent.Add([fail](ironsource::IronSourceError) { fail(); });
            is.onRewardedVideoAvailabilityChangedEvent.Add([load](bool on) {
                if (on) load();
            });
            is.onRewardedVideoAdRewardedEvent.Add([reward](ironsource::IronSourcePlacement) { reward(); });
            is.onInterstitialAdClosedEvent.Add(close);
            is.onRewardedVideoAdClosedEvent.Add(close);
            is.init("key", {ironsource::AdUnits::REWARDED_VIDEO, ironsource::AdUnits::INTERSTITIAL});
        };
        d.requestInter = [&is] { is.loadInterstitial(); };
        d.interReady = [&is] { return is.isInterstitialReady(); };
        d.showInter = [&is] { is.showInterstitial(); };
        d.requestRewarded = [] {};
        d.rewardedReady = [&is] { return is.isRewardedVideoAvailable(); };
        d.showRewarded = [&is] { is.showRewardedVideo(); };
    } else if (key == "audience") {
        d.display = "Audience Network";
        auto inter = audience::AudienceNetwork::Get().CreateInterstitial("inter");
        auto rv = audience::AudienceNetwork::Get().CreateRewardedVideo("rewarded");
        d.start = [inter, rv, load, fail, reward, close] {
            inter->InterstitialAdDidLoad.Add(load);
            rv->RewardedVideoAdDidLoad.Add(load);
            inter->InterstitialAdDidFailWithError.Add([fail](std::string) { fail(); });
            rv->RewardedVideoAdDidFailWithError.Add([fail](std::string) { fail(); });
            rv->RewardedVideoAdDidSucceed.Add(reward);
            inter->InterstitialAdDidClose.Add(close);
            rv->RewardedVideoAdDidClose.Add(close);
        };
        d.requestInter = [inter] { inter->LoadAd(); };
        d.interReady = [inter] { return inter->IsValid(); };
        d.showInter = [inter] { inter->Show(); };
        d.requestRewarded = [rv] { rv->LoadAd(); };
        d.rewardedReady = [rv] { return rv->IsValid(); };
        d.showRewarded = [rv] { rv->Show(); };
    } else if (key == "applovin") {
        d.display = "AppLovin";
        d.messages = true;
        auto& al = applovin::AppLovin::Get();
        d.start = [&al] {
            al.SetSdkKey("key");
            al.InitializeSdk();
            al.SetAdListener("PluginManager");
        };
        d.requestInter = [&al] { al.PreloadInterstitial(); };
        d.interReady = [&al] { return al.HasPreloadedInterstitial(); };
        d.showInter = [&al] { al.ShowInterstitial(); };
        d.requestRewarded = [&al] { al.LoadRewardedInterstitial(); };
        d.rewardedReady = [&al] { return al.IsIncentInterstitialReady(); };
        d.showRewarded = [&al] { al.ShowRewardedInterstitial(); };
        d.poll = [sink, &seen] {
            for (auto& [msg, text] : sink->got) {
                if (msg != applovin::kEventMessage) continue;
                seen.on();
                if (text == "LOADEDINTER" || text == "LOADEDREWARDED") ++seen.loaded;
                else if (text == "LOADFAILED") ++seen.failed;
                else if (text == "REWARDAPPROVED") ++seen.rewarded;
                else if (text == "HIDDENINTER" || text == "HIDDENREWARDED") ++seen.closed;
            }
            sink->got.clear();
        };
    }
    return d;
}

class AdNetworks : public SdkTest, public ::testing::WithParamInterface<const char*> {
protected:
    Seen seen;
    Driver d;
    void SetUp() override {
        SdkTest::SetUp();
        d = makeDriver(GetParam(), seen, sink);
        ASSERT_TRUE(d.start) << "no driver for " << GetParam();
    }
    void started() {
        d.start();
        Seconds(0.5);
        run();
    }
    void run(double s = 0) {
        if (s > 0) Seconds(s);
        if (d.poll) d.poll();
    }
    int entries(const char* kind, const char* op) {
        return int(PlatformRecord::Find("ads", {{"kind", kind}, {"op", op}}).size());
    }
};

TEST_P(AdNetworks, AFilledInterstitialShowsThePlaceholderAndReportsItsClose) {
    Behave(d.key, "outcome", "manual");
    started();
    d.requestInter();
    run(0.5);
    ASSERT_TRUE(d.interReady());
    if (d.loadEvents) {
        // A network whose rewarded videos load by themselves has reported that one too.
        EXPECT_EQ(seen.loaded, d.rewardedOnRequest ? 1 : 2);
    }
    EXPECT_EQ(seen.failed, 0);

    d.showInter();
    Frames(2);
    ASSERT_TRUE(Shown("SdkAdCanvas"));
    EXPECT_EQ(TextOf("SdkAdNetwork"), d.display);
    EXPECT_FALSE(d.interReady()) << "a shown ad is used up";
    EXPECT_TRUE(Press("SdkAdSkip"));
    run(0.1);
    EXPECT_EQ(seen.closed, 1);
    EXPECT_FALSE(Shown("SdkAdCanvas"));
    EXPECT_EQ(entries("interstitial", "show"), 1);
}

TEST_P(AdNetworks, WithoutFillNothingLoadsAndAShowDoesNothing) {
    Behave(d.key, "fill", false);
    started();
    d.requestInter();
    d.requestRewarded();
    run(0.5);
    EXPECT_FALSE(d.interReady());
    EXPECT_FALSE(d.rewardedReady());
    EXPECT_EQ(seen.loaded, 0);
    if (d.loadEvents && d.rewardedOnRequest) {
        EXPECT_EQ(seen.failed, 2);
    }
    d.showInter();
    d.showRewarded();
    Frames(2);
    EXPECT_FALSE(Shown("SdkAdCanvas"));
    run(0.2);
    EXPECT_EQ(seen.closed, 0);
}

// outcome, rewards, where the video ends
struct RewardedCase {
    const char* outcome;
    int rewards;
};

TEST_P(AdNetworks, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    for (RewardedCase c : {RewardedCase{"complete", 1}, RewardedCase{"early", 0}}) {
        SCOPED_TRACE(c.outcome);
        seen.rewarded = 0;
        seen.closed = 0;
        Behave(d.key, "outcome", c.outcome);
        if (seen.loaded == 0 && seen.failed == 0) started();
        d.requestRewarded();
        run(0.6);
        ASSERT_TRUE(d.rewardedReady());
        d.showRewarded();
        run(1.5);  // the placeholder runs 1 s
        EXPECT_FALSE(Shown("SdkAdCanvas"));
        EXPECT_EQ(seen.rewarded, c.rewards);
        EXPECT_EQ(seen.closed, 1);
    }
}

TEST_P(AdNetworks, CallbacksArriveOnTheThreadTheSettingNames) {
    for (const char* thread : {"worker", "main"}) {
        SCOPED_TRACE(thread);
        Behave(d.key, "thread", thread);
        {
            std::lock_guard lock(seen.mutex);
            seen.threads.clear();
        }
        if (seen.loaded == 0 && seen.failed == 0) started();
        d.requestInter();
        run(0.5);
        d.showInter();
        run(1.5);
        ASSERT_GE(seen.closed, 1);
        std::lock_guard lock(seen.mutex);
        ASSERT_FALSE(seen.threads.empty());
        bool onWorker = std::string(thread) == "worker" && !d.messages;
        for (auto id : seen.threads) {
            if (onWorker) {
                EXPECT_EQ(id, sdk::AnswerQueue::workerThreadId());
                EXPECT_NE(id, mainThread);
            } else {
                EXPECT_EQ(id, mainThread);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachNetwork, AdNetworks,
                         ::testing::Values("admob", "engineads", "vungle", "ironsource", "audience", "applovin"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine::sdktest

namespace engine::sdktest {
namespace {
using Banners = SdkTest;

TEST_F(Banners, ABannerShowsItsStripOnceLoadedAndGoesWithItsObject) {
    auto banner = admob::MobileAds::Get().CreateBanner("banner-unit", admob::AdSize::MediumRectangle(), 20000, 55);
    int loaded = 0;
    banner->OnAdLoaded.Add([&] { ++loaded; });
    banner->LoadAd({});
    Frames(1);
    EXPECT_FALSE(Shown("SdkBanner"));
    Seconds(0.3);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(Shown("SdkBanner"));
    // Asked for far past the right edge, it sits against it.
    auto* rt = GameObject::Find("SdkBanner")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 1280.0f - 150.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -55.0f - 125.0f);
    banner->Hide();
    Frames(1);
    EXPECT_FALSE(Shown("SdkBanner"));
    banner->Show();
    Frames(1);
    EXPECT_TRUE(Shown("SdkBanner"));
    banner.reset();
    Frames(2);
    EXPECT_FALSE(Shown("SdkBannerCanvas"));
}

}  // namespace
}  // namespace engine::sdktest
