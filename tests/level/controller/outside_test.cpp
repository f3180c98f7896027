// The level's calls to services outside it: logged always, delivered when the receiver exists
// (the ads through the ad service the framework installs).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contract/ad_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/outside/outside_calls.h"

namespace level_test {
namespace {

// Answers the ad service the way the framework's hub will, counting the calls.
class AdProbe final : public contract::AdService {
public:
    std::vector<std::string> calls;
    void Request(contract::AdFormat f) override {
        calls.push_back(f == contract::AdFormat::Interstitial ? "RequestInterstitial" : "RequestRewardedVideoAd");
    }
    void ShowRewarded(contract::AdPlacement p, std::function<void()>) override {
        calls.push_back("ShowRewarded " + std::to_string(int(p)));
    }
    void ShowInterstitial(contract::AdMoment m) override {
        calls.push_back(m == contract::AdMoment::Station       ? "ShowInterstialAd"
                        : m == contract::AdMoment::LevelFailed ? "ShowLevelFailedInterstitialAd"
                                                               : "ShowLevelCompletedInterstitialAd");
    }
};

class OutsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::World::Get().Reset();
        listener_ = engine::Debug::AddListener([this](const engine::LogLine& l) { log_.push_back(l.text); });
    }
    void TearDown() override {
        contract::AdService::Install(nullptr);
        engine::Debug::RemoveListener(listener_);
        engine::World::Get().Reset();
        engine::Debug::SetEchoToStderr(true);
    }
    void CallAll() {
        game::outside::RequestInterstitial();
        game::outside::RequestRewardedVideoAd();
        game::outside::ShowInterstialAd();
        game::outside::ShowLevelFailedInterstitialAd();
    }
    std::vector<std::string> log_;
    int listener_ = 0;
};

const std::vector<std::string> kAdCalls = {"RequestInterstitial", "RequestRewardedVideoAd", "ShowInterstialAd",
                                           "ShowLevelFailedInterstitialAd"};

TEST_F(OutsideTest, AdCallsReachTheAdServiceAndAreLogged) {
    auto ads = std::make_shared<AdProbe>();
    contract::AdService::Install(ads);
    CallAll();
    EXPECT_EQ(ads->calls, kAdCalls);
    std::vector<std::string> expected;
    for (const auto& c : kAdCalls) expected.push_back("outside: " + c);
    EXPECT_EQ(log_, expected);
}

TEST_F(OutsideTest, WithoutReceiversEveryCallIsOnlyLogged) {
    CallAll();
    game::outside::SendAnalytics("InGame:Start");
    game::outside::PlaySoundEffect(2);
    game::outside::StopEffectsSource();
    game::outside::StopMusic();
    game::outside::PlayPlayAreaSound();
    game::outside::StopPlayAreaSound();
    game::outside::PlayDoorSound(true);
    game::outside::FadeIn();
    EXPECT_FALSE(game::outside::HasSoundManager());
    EXPECT_EQ(log_.size(), 12u);
    EXPECT_EQ(log_[4], "outside: SendAnalytics InGame:Start");
    EXPECT_EQ(log_[5], "outside: PlaySoundEffect 2");
}

}  // namespace
}  // namespace level_test
