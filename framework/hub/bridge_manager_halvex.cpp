#include "framework/hub/bridge_manager_halvex.h"
#include "contract/local_text.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "framework/hub/component_lookup.h"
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

// The train-selection screen's money readout, when that screen is open.
void RefreshMoneyText(int total) {
    engine::Component* screen = FindLive("newTrainSelection");
    nlohmann::json ref = ReadField(screen, "MoneyAvailText");
    if (!ref.is_string()) return;
    engine::GameObject* go = engine::GameObject::Find(ref.get<std::string>());
    if (!go) return;
    if (auto* text = go->GetComponent<engine::Text>()) text->text = std::to_string(total);
}
}  // namespace

void BridgeManager_Halvex::Awake() { Instance = this; }

void BridgeManager_Halvex::MainThreadOnRewardedFinished() {
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    hub->RequestRewardedVideoAd();
    engine::Debug::LogError("On Rewarded Video Finished:::" + ToString(hub->RewardPlacement));
    switch (hub->RewardPlacement) {
        case RewardType_Halvex::Coins: {
            int total = engine::PlayerPrefs::GetInt("TotalMoney") + kCoinsReward;
            engine::PlayerPrefs::SetInt("TotalMoney", total);
            hub->ShowToast(contract::LocalText("CashAdded", "1000 Cash Added Successfully"));
            RefreshMoneyText(total);
            break;
        }
        case RewardType_Halvex::DoubleReward:
            if (!CallOp(FindLive("LevelComplete"), "AddCoins1"))
                engine::Debug::LogError("DoubleReward finished without a level-complete screen");
            break;
        default:
            break;
    }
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
