// Each ad network through the hub's real request, show and fail-over paths on scripted SDKs:
// fill and no fill, rewarded videos watched to the end or closed early, and SDK callbacks
// raised on a worker thread that must reach the hub on the main thread.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/ironsource_sdk.h"
#include "engine/scene/scene_manager.h"
#include "framework/ads/admob_handler_halvex.h"
#include "framework/ads/app_lovin_ads_handler.h"
#include "framework/ads/facebook_ads_handler.h"
#include "framework/hub/ad_types.h"
#include "tests/framework/ads/ads_fixture.h"

namespace ads_test {
namespace {

using framework::ADS;

const ADS kNetworks[] = {ADS::ENGINE, ADS::ADMOB, ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK, ADS::APPLOVIN};

std::string Name(ADS n) { return framework::ToString(n); }
// A network that fills at once, behind the one under test.
ADS FallbackFor(ADS n) { return n == ADS::ENGINE ? ADS::IRONSOURCE : ADS::ENGINE; }

struct InterstitialCase {
    ADS network;
    bool fill;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << Name(c.network) << (c.fill ? "_Fill" : "_NoFill"); }

class InterstitialPaths : public AdsTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialPaths, LoadedAdIsShownOnceOrTheWalkMovesOn) {
    const InterstitialCase& c = GetParam();
    const ADS fallback = FallbackFor(c.network);
    config().InterstitialAds = {c.network, fallback};
    ScriptOf(Name(c.network)).fill = c.fill;

    hub()->RequestInterstitial();
    Deliver();
    const ADS expected = c.fill ? c.network : fallback;
    ASSERT_EQ(hub()->LoadedAd, expected);
    EXPECT_EQ(Count("interstitial", "fail", Name(c.network)), c.fill ? 0 : 1);

    hub()->ShowInterstialAd();
    Deliver();
    EXPECT_EQ(ScriptOf(Name(expected)).interstitialShows, 1);
    if (!c.fill) {
        EXPECT_EQ(ScriptOf(Name(c.network)).interstitialShows, 0);
    }
    EXPECT_EQ(hub()->LoadedAd, ADS::NONE);

    // The ad is used up: a second moment shows nothing and the slot stays empty.
    hub()->ShowInterstialAd();
    Deliver();
    EXPECT_EQ(ScriptOf(Name(expected)).interstitialShows, 1);
    EXPECT_EQ(hub()->LoadedAd, ADS::NONE);

    // The next level's request gets a fresh ad from the same network.
    ScriptOf(Name(c.network)).fill = true;
    hub()->RequestInterstitial();
    Deliver();
    EXPECT_EQ(hub()->LoadedAd, c.network);
}

std::vector<InterstitialCase> InterstitialCases() {
    std::vector<InterstitialCase> out;
    for (ADS n : kNetworks)
        for (bool fill : {true, false}) out.push_back({n, fill});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Adapters, InterstitialPaths, ::testing::ValuesIn(InterstitialCases()),
                         [](const auto& info) {
                             return Name(info.param.network) + (info.param.fill ? "_Fill" : "_NoFill");
                         });

enum class Ending { WatchedToEnd, ClosedEarly, NoFill };
struct RewardedCase {
    ADS network;
    Ending ending;
};

class RewardedPaths : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedPaths, RewardOnlyForAVideoWatchedToTheEnd) {
    const RewardedCase& c = GetParam();
    config().RewardVideoAds = {c.network};
    Script& script = ScriptOf(Name(c.network));
    script.fill = c.ending != Ending::NoFill;
    script.watchToEnd = c.ending == Ending::WatchedToEnd;

    hub()->RequestRewardedVideoAd();
    Deliver();
    if (c.ending == Ending::NoFill) {
        EXPECT_EQ(Count("rewarded", "fail", Name(c.network)), 1);
        EXPECT_EQ(hub()->LoadedRewardedAd, ADS::NONE) << "a walk over a list that cannot fill ends";
        hub()->ShowRewardedVideoAd(framework::RewardType_Halvex::Revive);
        Deliver();
        EXPECT_EQ(script.rewardedShows, 0);
        EXPECT_EQ(Count("rewarded", "finished"), 0);
        return;
    }
    ASSERT_EQ(hub()->LoadedRewardedAd, c.network);

    hub()->ShowRewardedVideoAd(framework::RewardType_Halvex::Revive);
    Deliver();
    EXPECT_EQ(script.rewardedShows, 1);
    const bool watched = c.ending == Ending::WatchedToEnd;
    EXPECT_EQ(Count("rewarded", "finished"), watched ? 1 : 0);
    // AppLovin says nothing about a video closed early.
    const int closedReports = !watched && c.network != ADS::APPLOVIN ? 1 : 0;
    EXPECT_EQ(Count("rewarded", "closed"), closedReports);
}

std::vector<RewardedCase> RewardedCases() {
    std::vector<RewardedCase> out;
    for (ADS n : kNetworks)
        for (Ending e : {Ending::WatchedToEnd, Ending::ClosedEarly, Ending::NoFill}) out.push_back({n, e});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Adapters, RewardedPaths, ::testing::ValuesIn(RewardedCases()), [](const auto& info) {
    const char* e = info.param.ending == Ending::WatchedToEnd  ? "_Watched"
                    : info.param.ending == Ending::ClosedEarly ? "_ClosedEarly"
                                                               : "_NoFill";
    return Name(info.param.network) + e;
});

// SDKs that call back on their own threads: every answer is handed to the main thread before
// it touches the hub, so the fail-over steps (and the next network's request) run there.
TEST_F(AdsTest, WorkerThreadCallbacksReachTheHubOnTheMainThread) {
    config().InterstitialAds = {ADS::ADMOB, ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK};
    for (const char* n : {"ADMOB", "VUNGLE", "IRONSOURCE"}) ScriptOf(n).fill = false;

    hub()->RequestInterstitial();
    for (int i = 0; i < 10 && hub()->LoadedAd != ADS::FACEBOOK; ++i) Deliver(/*onWorker=*/true);
    EXPECT_EQ(hub()->LoadedAd, ADS::FACEBOOK);
    EXPECT_EQ(Count("interstitial", "fail"), 3);
    const auto threads = LoadThreads();
    ASSERT_EQ(threads.size(), 4u);
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [&](auto id) { return id == mainThread; }))
        << "a network was asked to load from an SDK's thread";

    config().RewardVideoAds = {ADS::ADMOB};
    ScriptOf("ADMOB").fill = true;
    hub()->RequestRewardedVideoAd();
    Deliver(true);
    ASSERT_EQ(hub()->LoadedRewardedAd, ADS::ADMOB);
    hub()->ShowRewardedVideoAd(framework::RewardType_Halvex::Revive);
    Deliver(true);
    EXPECT_EQ(Count("rewarded", "finished"), 1);
    EXPECT_EQ(Count("rewarded", "closed"), 0) << "a paid-out video is not also reported closed";
}

TEST_F(AdsTest, AdmobRequestInsideItsDelayCountsAsAFailure) {
    config().AdsDelay.AdToAdDelay = 30;
    config().InterstitialAds = {ADS::ADMOB, ADS::ENGINE};
    hub()->lastShown = 10;
    hub()->RequestInterstitial();
    Deliver();
    EXPECT_EQ(ScriptOf("ADMOB").interstitialLoads, 0);
    EXPECT_EQ(hub()->LoadedAd, ADS::ENGINE);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](auto& l) { return l.text == "Admob Request Still In Delay Time"; }));

    // Past the delay AdMob loads, and the delay starts again from that load.
    hub()->ShowInterstialAd();
    hub()->lastShown = 31;
    hub()->RequestInterstitial();
    Deliver();
    EXPECT_EQ(hub()->LoadedAd, ADS::ADMOB);
    EXPECT_LT(hub()->lastShown, 1.0f);
}

TEST_F(AdsTest, AppLovinFailureWithBothLoadsPendingIsTheInterstitials) {
    auto* applovin = framework::AppLovinAdsHandler::Instance.get();
    ASSERT_NE(applovin, nullptr);
    config().InterstitialAds = {ADS::APPLOVIN};
    config().RewardVideoAds = {ADS::APPLOVIN};
    hub()->LoadedAd = ADS::LOADING;
    hub()->LoadedRewardedAd = ADS::LOADING;
    applovin->IsPreloadingInterstitial = true;
    applovin->IsPreloadingRewardedVideo = true;
    engine::GameObject::Find("PluginManager")->SendMessage("onAppLovinEventReceived", std::string("LOADFAILED"));
    EXPECT_FALSE(applovin->IsPreloadingInterstitial);
    EXPECT_TRUE(applovin->IsPreloadingRewardedVideo);
    EXPECT_EQ(Count("interstitial", "fail"), 1);
    EXPECT_EQ(Count("rewarded", "fail"), 0);
}

TEST_F(AdsTest, AudienceNetworkServesANewAdAfterReleasingAShownOne) {
    auto* fb = framework::FacebookAdsHandler::Instance.get();
    ASSERT_NE(fb, nullptr);
    config().InterstitialAds = {ADS::FACEBOOK};
    for (int round = 1; round <= 2; ++round) {
        hub()->RequestInterstitial();
        Deliver();
        ASSERT_EQ(hub()->LoadedAd, ADS::FACEBOOK) << "round " << round;
        hub()->ShowInterstialAd();
        Deliver();
        EXPECT_TRUE(fb->didClose);
        EXPECT_EQ(fb->interstitialAd, nullptr) << "the closed ad's object is released";
    }
    EXPECT_EQ(ScriptOf("FACEBOOK").interstitialShows, 2);
}

// Both slots waiting on Vungle at once: each placement's answer reaches its own slot.
TEST_F(AdsTest, VungleAnswersBothPendingLoads) {
    config().InterstitialAds = {ADS::VUNGLE};
    config().RewardVideoAds = {ADS::VUNGLE};
    hub()->RequestInterstitial();
    hub()->RequestRewardedVideoAd();
    Deliver();
    EXPECT_EQ(hub()->LoadedAd, ADS::VUNGLE);
    EXPECT_EQ(hub()->LoadedRewardedAd, ADS::VUNGLE);
}

// ironSource reloads by itself; its events must not write into a slot another network is
// filling, nor walk that network's request on.
TEST_F(AdsTest, IronSourceEventsWithoutARequestLeaveTheSlotAlone) {
    config().InterstitialAds = {ADS::VUNGLE, ADS::IRONSOURCE};
    hub()->RequestInterstitial();
    ASSERT_EQ(hub()->LoadedAd, ADS::LOADING);
    auto& sdk = engine::ironsource::IronSource::Agent();
    sdk.onInterstitialAdReadyEvent.Invoke();
    sdk.onInterstitialAdLoadFailedEvent.Invoke({509, "No fill"});
    Frames(3);
    EXPECT_EQ(hub()->LoadedAd, ADS::LOADING);
    EXPECT_EQ(Count("interstitial", "fail"), 0);
    Deliver();
    EXPECT_EQ(hub()->LoadedAd, ADS::VUNGLE);
}

// The start-up interstitial: its answer, loaded or not, ends start-up waiting and never walks
// on to another network; a loaded one is shown in "BaseScene" and its close leads on.
class StartupInterstitial : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupInterstitial, EndsStartupThenShowsInBaseScene) {
    const bool fill = GetParam();
    config().MenuAds = {ADS::ADMOB, ADS::HALVEX};
    config().InterstitialAds = {ADS::ENGINE};
    ScriptOf("ADMOB").fill = fill;
    // Back in the start-up scene, where the start-up request is made.
    engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Startup"; }));
    hub()->lastShown = 100;
    auto* admob = framework::AdmobHandler_Halvex::Instance.get();
    ASSERT_NE(admob, nullptr);
    admob->Initialize();
    EXPECT_EQ(ScriptOf("ADMOB").interstitialLoads, 1);
    Deliver();
    EXPECT_TRUE(admob->isIntialized);
    EXPECT_EQ(Count("interstitial", "fail"), 0) << "no fail-over during start-up";
    if (fill) {
        EXPECT_EQ(hub()->LoadedAd, ADS::ADMOB);
        EXPECT_LT(hub()->lastShown, 1.0f);
    }
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "BaseScene" || ActiveScene() == "Menu"; }));
    Frames(3);
    EXPECT_EQ(ScriptOf("ADMOB").interstitialShows, fill ? 1 : 0);
    Deliver();  // the player closes it
    ASSERT_TRUE(PumpUntil([] { return ActiveScene() == "Menu"; }));
    EXPECT_GE(CountingGameData::loads, 1);

    // Shown at start-up, it is gone: the first in-game moment shows nothing and clears the slot.
    hub()->ShowInterstialAd();
    EXPECT_EQ(ScriptOf("ADMOB").interstitialShows, fill ? 1 : 0);
    EXPECT_EQ(hub()->LoadedAd, ADS::NONE);
}

INSTANTIATE_TEST_SUITE_P(Adapters, StartupInterstitial, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Loaded" : "Failed"); });

}  // namespace
}  // namespace ads_test
