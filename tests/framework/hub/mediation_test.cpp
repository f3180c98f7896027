// The two ad slots: rotations, fail-overs and their bounds, shows, ad moments and rewards.
#include "contract/store_keys.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/platform/settings.h"

#include <chrono>
#include <thread>
#include "framework/hub/server_data_handler.h"
#include "tests/framework/hub/hub_test_support.h"

namespace hubtest {
namespace {

using framework::ADSHOWINGTYPE;
using framework::PluginManager;
using framework::RewardType_Halvex;

nlohmann::json Interstitials(std::vector<int> list, int showing, int k = 0) {
    return {{"InterstitialAds", list}, {"InterstitialAdsShowingType", showing},
            {"BackupRotationalInterstitialAdsCount", k}};
}
nlohmann::json Rewarded(std::vector<int> list, int showing, int k = 0) {
    return {{"RewardVideoAds", list}, {"RewardedAdsShowingType", showing}, {"BackupRotationalRewardedAdsCount", k}};
}

class MediationTest : public HubTest {
protected:
    FakeBridge& bridge() { return *hubObject->GetComponent<FakeBridge>(); }
    // One level: the start's request, then a station that shows what loaded.
    void PlayLevel(PluginManager& hub) {
        hub.RequestInterstitial();
        hub.ShowInterstialAd();
    }
};

TEST_F(MediationTest, RotationsOverLevelStarts) {
    struct Case {
        const char* what;
        int showing;
        std::vector<std::string> requested;
    };
    const Case cases[] = {
        {"ROTATIONAL moves one entry per level", 1,
         {"VUNGLE request interstitial", "ENGINE request interstitial", "ADMOB request interstitial",
          "VUNGLE request interstitial"}},
        {"NORMAL always begins at entry 0", 0,
         {"VUNGLE request interstitial", "VUNGLE request interstitial", "VUNGLE request interstitial",
          "VUNGLE request interstitial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PluginManager& hub = HubWithConfig(Interstitials({3, 1, 2}, c.showing));
        for (ADS n : {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB}) AddAdapter(n);
        for (int level = 0; level < 4; ++level) PlayLevel(hub);
        EXPECT_EQ(Calls().size(), 8u) << "four requests, each loaded and shown";
        std::vector<std::string> requests;
        for (const auto& call : Calls())
            if (call.find(" request interstitial") != std::string::npos) requests.push_back(call);
        EXPECT_EQ(requests, c.requested);
    }
}

TEST_F(MediationTest, RequestsWhileLoadedStillAdvanceTheRotation) {
    PluginManager& hub = HubWithConfig(Interstitials({3, 1, 2}, 1));
    for (ADS n : {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB}) AddAdapter(n);
    hub.RequestInterstitial();
    ASSERT_EQ(hub.LoadedAd, ADS::VUNGLE);
    hub.RequestInterstitial();
    hub.RequestInterstitial();
    EXPECT_EQ(CallsStartingWith("").size(), 1u);
    EXPECT_EQ(PluginManager::RotationInterstitialAdsPreference, 2);
    EXPECT_EQ(hub.LoadedAd, ADS::VUNGLE);
}

// BACKUP_ROTATIONAL over A, B, C with two primaries, each network failing in turn.
TEST_F(MediationTest, BackupRotationWorkedExample) {
    PluginManager& hub = HubWithConfig(Interstitials({3, 1, 2}, 2, 2));
    for (ADS n : {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB}) AddAdapter(n, Answer::Pending);
    hub.RequestInterstitial();
    struct Step {
        int index, count;
        ADS slot;
    };
    EXPECT_EQ(hub.RequestInterstitialIndex, 0);
    EXPECT_EQ(hub.BackupRotationalInterstitialAdsCountInGame, 1);
    const Step after[] = {
        {1, 2, ADS::LOADING},  // A fails: B
        {2, 3, ADS::LOADING},  // B fails: all primaries tried, first backup C
        {0, 1, ADS::NONE},     // C fails: wraps to A; the walk has had its one pass
    };
    for (const Step& s : after) {
        hub.InterstitialFailOver();
        EXPECT_EQ(hub.RequestInterstitialIndex, s.index);
        EXPECT_EQ(hub.BackupRotationalInterstitialAdsCountInGame, s.count);
        EXPECT_EQ(PluginManager::RotationInterstitialAdsPreference, s.index);
        EXPECT_EQ(hub.LoadedAd, s.slot);
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"VUNGLE request interstitial", "ENGINE request interstitial",
                                                 "ADMOB request interstitial"}));

    // The next walk starts one after the last position: B. If B loads, the next request's
    // preference moves from 1 to 2, not below k: back to A.
    Calls().clear();
    hub.RequestInterstitial();
    EXPECT_EQ(Calls(), std::vector<std::string>{"ENGINE request interstitial"});
    hub.LoadedAd = ADS::ENGINE;  // B loads
    hub.ShowInterstialAd();
    hub.RequestInterstitial();
    EXPECT_EQ(Calls().back(), "VUNGLE request interstitial");
    EXPECT_EQ(hub.RequestInterstitialIndex, 0);
    EXPECT_EQ(hub.BackupRotationalInterstitialAdsCountInGame, 1);
}

// Walks that used to go on for ever end after one pass over their list, slot NONE.
TEST_F(MediationTest, WalksEndAfterOnePass) {
    struct Case {
        const char* what;
        nlohmann::json config;
        bool rewarded;
        std::vector<std::string> calls;
        ADS slot;
    };
    const Case cases[] = {
        {"every interstitial network refuses at once", Interstitials({3, 1, 2}, 1), false,
         {"VUNGLE request interstitial", "ENGINE request interstitial", "ADMOB request interstitial"}, ADS::NONE},
        {"every rewarded network refuses at once", Rewarded({3, 1, 2}, 0), true,
         {"VUNGLE request rewarded", "ENGINE request rewarded", "ADMOB request rewarded"}, ADS::NONE},
        {"interstitial entry 0 names no network", Interstitials({0, 3}, 0), false, {}, ADS::NONE},
        {"rewarded entry names no network", Rewarded({0}, 0), true, {}, ADS::NONE},
        {"interstitial list of slot states", Interstitials({7, 8, 9}, 1), false, {}, ADS::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PluginManager& hub = HubWithConfig(c.config);
        for (ADS n : {ADS::VUNGLE, ADS::ENGINE, ADS::ADMOB}) AddAdapter(n, Answer::Refuse, Answer::Refuse);
        if (c.rewarded) hub.RequestRewardedVideoAd();
        else hub.RequestInterstitial();
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(c.rewarded ? hub.LoadedRewardedAd : hub.LoadedAd, c.slot);
        // The next request is accepted: the slot is not stuck.
        Calls().clear();
        if (c.rewarded) hub.RequestRewardedVideoAd();
        else hub.RequestInterstitial();
        EXPECT_EQ(Calls().size(), c.calls.size());
    }
}

TEST_F(MediationTest, EntriesThatNameNoNetwork) {
    // Interstitials: reaching entry 1 (HALVEX) restarts the walk at entry 0.
    PluginManager& hub = HubWithConfig(Interstitials({3, 0, 1}, 0));
    AddAdapter(ADS::VUNGLE);
    AddAdapter(ADS::ENGINE);
    hub.RequestInterstitial(1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"VUNGLE request interstitial"});
    EXPECT_EQ(hub.LoadedAd, ADS::VUNGLE);
    EXPECT_EQ(hub.RequestInterstitialIndex, 0);

    // Rewarded: the entry is passed over and the next network asked.
    auto* data = framework::ServerDataHandler::Instance.get();
    data->BaseData->RewardVideoAds = {ADS::HALVEX, ADS::ENGINE};
    data->BaseData->RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
    Calls().clear();
    hub.RequestRewardedVideoAd();
    EXPECT_EQ(Calls(), std::vector<std::string>{"ENGINE request rewarded"});
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::ENGINE);
}

TEST_F(MediationTest, OneInterstitialPerLevel) {
    PluginManager& hub = HubWithConfig(Interstitials({3, 1, 2}, 1));
    AddAdapter(ADS::VUNGLE);
    hub.RequestInterstitial();
    for (int station = 0; station < 3; ++station) hub.ShowInterstialAd();
    hub.ShowLevelCompletedInterstitialAd();
    Frames(120);
    EXPECT_EQ(CallsStartingWith("VUNGLE show").size(), 1u);
    EXPECT_EQ(hub.LoadedAd, ADS::NONE);
}

TEST_F(MediationTest, ShowTestsReadinessAndKeepsAPendingRequest) {
    PluginManager& hub = HubWithConfig(Interstitials({3}, 0));
    FakeAdapter& vungle = AddAdapter(ADS::VUNGLE);
    vungle.ready = false;
    hub.RequestInterstitial();
    hub.ShowInterstialAd();
    EXPECT_TRUE(CallsStartingWith("VUNGLE show").empty()) << "no longer ready: nothing shown";
    EXPECT_EQ(hub.LoadedAd, ADS::NONE);

    vungle.interstitial = Answer::Pending;
    hub.RequestInterstitial();
    hub.ShowInterstialAd();
    EXPECT_EQ(hub.LoadedAd, ADS::LOADING);
}

TEST_F(MediationTest, AdMomentsReportThePageAtOnceAndShowAfterTheDelay) {
    PluginManager& hub = HubWithConfig(
        {{"InterstitialAds", {3}}, {"AdsDelay", {{"LevelCompletedDelay", 1.0}, {"LevelFailedDelay", 2.0}}}});
    AddAdapter(ADS::VUNGLE);
    hub.RequestInterstitial();
    hub.ShowLevelFailedInterstitialAd();
    EXPECT_EQ(CallsStartingWith("page"), std::vector<std::string>{"page 3"});
    Frames(60);  // 1 s of 2
    EXPECT_TRUE(CallsStartingWith("VUNGLE show").empty());
    engine::Time::SetTimeScale(0);  // paused: the wait stands still
    Frames(120);
    EXPECT_TRUE(CallsStartingWith("VUNGLE show").empty());
    engine::Time::SetTimeScale(1);
    Frames(70);
    EXPECT_EQ(CallsStartingWith("VUNGLE show").size(), 1u);
}

TEST_F(MediationTest, RewardedVideoForCoins) {
    PluginManager& hub = HubWithConfig(Rewarded({3, 1, 2}, 0));
    AddAdapter(ADS::VUNGLE);
    engine::PlayerPrefs::SetInt(contract::keys::TotalMoney, 250);
    hub.RequestRewardedVideoAd();
    ASSERT_EQ(hub.LoadedRewardedAd, ADS::VUNGLE);
    engine::Time::SetTimeScale(0);  // watched from a paused screen
    hub.ShowRewardedVideoAd(RewardType_Halvex::Coins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(contract::keys::TotalMoney), 250) << "granted on the main thread, not in the callback";
    ASSERT_TRUE(PumpUntil([] { return engine::PlayerPrefs::GetInt(contract::keys::TotalMoney) != 250; }, 120));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(contract::keys::TotalMoney), 1250);
    EXPECT_EQ(bridge().toasts, std::vector<std::string>{"1000 Cash Added Successfully"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(hub.RewardPlacement, RewardType_Halvex::None);
    EXPECT_TRUE(Logged("On Rewarded Video Finished:::Coins", true));
    EXPECT_EQ(CallsStartingWith("VUNGLE request rewarded").size(), 2u) << "the next video is requested";
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::VUNGLE);
    std::vector<std::string> ops;
    for (const auto& e : PluginManager::AdEvents())
        if (e.kind == "rewarded") ops.push_back(e.network + " " + e.op);
    // The next video is requested before the grant, as the reward step runs.
    EXPECT_EQ(ops, (std::vector<std::string>{"VUNGLE request", "VUNGLE show", " finished", "VUNGLE request",
                                             " reward Coins"}));

    // A second finished video without a new placement grants nothing.
    hub.OnRewardedVideoFinished();
    Frames(10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(contract::keys::TotalMoney), 1250);
}

TEST_F(MediationTest, RewardedVideoClosedEarlyOrNotReady) {
    PluginManager& hub = HubWithConfig(Rewarded({3}, 0));
    FakeAdapter& vungle = AddAdapter(ADS::VUNGLE);
    vungle.finishesRewarded = false;
    hub.RequestRewardedVideoAd();
    hub.ShowRewardedVideoAd(RewardType_Halvex::Coins);
    Frames(10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(contract::keys::TotalMoney), 0);
    EXPECT_EQ(CallsStartingWith("VUNGLE request rewarded").size(), 2u) << "a new request follows";

    vungle.rewarded = Answer::Pending;
    hub.LoadedRewardedAd = ADS::NONE;
    hub.RequestRewardedVideoAd();
    hub.ShowRewardedVideoAd(RewardType_Halvex::Coins);
    EXPECT_EQ(bridge().toasts, std::vector<std::string>{"No Ads please try later..."});
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::LOADING);
}

}  // namespace
}  // namespace hubtest

namespace hubtest {
namespace {

class SlotRecovery : public MediationTest {
protected:
    // Runs frames until `seconds` of the real-time clock have passed or `done` holds (a little
    // sleep per frame, so the wall clock moves too).
    void Pass(double seconds, const std::function<bool()>& done = [] { return false; }) {
        const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        PumpUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done() || engine::Time::realtimeSinceStartupAsDouble() >= until;
        });
    }
    static int Count(const std::string& kind, const std::string& op) {
        int n = 0;
        for (const auto& e : PluginManager::AdEvents()) n += e.kind == kind && e.op == op;
        return n;
    }
};

// A network that never answers: after "hub.adLoadTimeout" of real time its request counts as
// failed and the walk moves on to a network that fills; its answer after that changes nothing.
TEST_F(SlotRecovery, SilentNetworkTimesOutAndItsLateAnswerIsIgnored) {
    engine::Settings::Set("hub.adLoadTimeout", 0.05);
    nlohmann::json config = Interstitials({3, 1}, 0);
    config.update(Rewarded({3, 1}, 0));
    PluginManager& hub = HubWithConfig(config);
    AddAdapter(ADS::VUNGLE, Answer::Pending, Answer::Pending);
    AddAdapter(ADS::ENGINE);
    hub.RequestInterstitial();
    hub.RequestRewardedVideoAd();
    ASSERT_EQ(hub.LoadedAd, ADS::LOADING);
    ASSERT_EQ(hub.LoadedRewardedAd, ADS::LOADING);
    Pass(1.0, [&] { return hub.LoadedAd == ADS::ENGINE && hub.LoadedRewardedAd == ADS::ENGINE; });
    EXPECT_EQ(hub.LoadedAd, ADS::ENGINE);
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::ENGINE);
    EXPECT_EQ(Count("interstitial", "timeout"), 1);
    EXPECT_EQ(Count("rewarded", "timeout"), 1);

    const size_t calls = Calls().size();
    hub.InterstitialLoaded(ADS::VUNGLE);
    hub.InterstitialFailed(ADS::VUNGLE);
    hub.RewardedLoaded(ADS::VUNGLE);
    hub.RewardedFailed(ADS::VUNGLE);
    EXPECT_EQ(hub.LoadedAd, ADS::ENGINE) << "the late answer does not replace the fill";
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::ENGINE);
    EXPECT_EQ(Calls().size(), calls) << "nor does its refusal walk on";
    EXPECT_EQ(Count("interstitial", "late") + Count("rewarded", "late"), 4);
}

// A pass in which every network refused ends the walk; after the back-off the slot walks again,
// and a network that fills by then is used. The back-off doubles while passes keep failing.
TEST_F(SlotRecovery, AllRefusingPassRetriesAfterADoublingBackOff) {
    engine::Settings::Set("hub.adRetryDelay", 0.05);
    engine::Settings::Set("hub.adRetryDelayMax", 10.0);
    PluginManager& hub = HubWithConfig(Rewarded({3, 1}, 1));
    FakeAdapter& vungle = AddAdapter(ADS::VUNGLE, Answer::Refuse, Answer::Refuse);
    AddAdapter(ADS::ENGINE, Answer::Refuse, Answer::Refuse);
    hub.RequestRewardedVideoAd();
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::NONE) << "one pass, then the walk ends";
    EXPECT_EQ(CallsStartingWith("VUNGLE request").size(), 1u);

    Pass(1.0, [] { return Count("rewarded", "retry") >= 2; });
    ASSERT_EQ(Count("rewarded", "retry"), 2);
    std::vector<double> at;
    for (const auto& e : PluginManager::AdEvents())
        if (e.kind == "rewarded" && (e.op == "exhausted" || e.op == "retry")) at.push_back(e.t);
    ASSERT_GE(at.size(), 4u);  // exhausted, retry, exhausted, retry
    EXPECT_GE(at[1] - at[0], 0.05 - 1e-6);
    EXPECT_GE(at[3] - at[2], 0.1 - 1e-6) << "the second wait is twice the first";

    vungle.rewarded = Answer::Fill;
    Pass(2.0, [&] { return hub.LoadedRewardedAd == ADS::VUNGLE; });
    EXPECT_EQ(hub.LoadedRewardedAd, ADS::VUNGLE);
}

}  // namespace
}  // namespace hubtest
