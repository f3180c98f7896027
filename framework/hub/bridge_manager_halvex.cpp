#include "framework/hub/bridge_manager_halvex.h"
#include "contract/local_text.h"

#include <functional>
#include <string>

#include "contract/wallet.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "framework/hub/plugin_manager.h"

namespace framework {

RR_REGISTER(BridgeManager_Halvex) {
    r.Op("MainThreadOnRewardedFinished", &BridgeManager_Halvex::MainThreadOnRewardedFinished);
    r.Op("OnRewardVideoMiddleClosed", &BridgeManager_Halvex::OnRewardVideoMiddleClosed);
    r.Op("OnNoRewardedVideoAdsFound", &BridgeManager_Halvex::OnNoRewardedVideoAdsFound);
    r.Op("OnFacebookShare", &BridgeManager_Halvex::OnFacebookShare);
    r.Op("OnSignInEvent", &BridgeManager_Halvex::OnSignInEvent);
}

namespace {
constexpr int kCoinsReward = 1000;
}  // namespace

void BridgeManager_Halvex::Awake() { Instance = this; }

void BridgeManager_Halvex::MainThreadOnRewardedFinished() {
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    hub->RequestRewardedVideoAd();
    engine::Debug::LogError("On Rewarded Video Finished:::" + ToString(hub->RewardPlacement));
    // The game's part of the reward, handed over when the video was shown.
    std::function<void()> done = hub->TakeRewardDone();
    switch (hub->RewardPlacement) {
        case RewardType_Halvex::Coins:
            // Screens that show the balance (the showroom's money text among them) watch the
            // wallet and refresh themselves.
            contract::Wallet::Add(kCoinsReward);
            hub->ShowToast(contract::LocalText("CashAdded", "1000 Cash Added Successfully"));
            break;
        case RewardType_Halvex::DoubleReward:
            if (!done) engine::Debug::LogError("DoubleReward finished without a level-complete screen");
            break;
        default:
            break;
    }
    if (done) done();
    PluginManager::RecordAdEvent(ADS::NONE, "rewarded", "reward " + ToString(hub->RewardPlacement));
    hub->RewardPlacement = RewardType_Halvex::None;
}

void BridgeManager_Halvex::OnRewardVideoMiddleClosed() {
    if (PluginManager* hub = PluginManager::Instance) hub->RequestRewardedVideoAd();
}

void BridgeManager_Halvex::OnNoRewardedVideoAdsFound() {}
void BridgeManager_Halvex::OnFacebookShare(int) {}
void BridgeManager_Halvex::OnSignInEvent(bool) {}

}  // namespace framework
