#pragma once
// The ads the game asks for, served by the framework's hub. The game names a placement or a
// moment of play and never an ad network, an object or an operation; the framework installs
// its implementation at start (framework/hub/hub_ad_service.h). Until then, and in runs without
// the hub, the null service does nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/service_slot.h"

namespace contract {

// Why a rewarded video is shown; decides what its end grants. The values are the ones the
// framework stores and logs (its RewardType_Halvex is this type).
enum class AdPlacement : std::int32_t {
    Revive = 0,
    DoubleReward = 1,  // the level's coin reward once more (the game's part, through onDone)
    Hammer = 2,
    videoRewardCoins = 3,
    Coins = 4,         // 1000 coins, paid by the framework into the wallet
    None = 5,          // the value after every grant
};

// The moments of play at which an interstitial may be shown.
enum class AdMoment : std::int32_t {
    Station,         // stopped at an intermediate station
    LevelFailed,     // a crash, a fuel stop, the failure screen: after the configured delay
    LevelCompleted,  // the complete screen: after the configured delay
};

// What a level asks to have loaded before its moments come.
enum class AdFormat : std::int32_t { Interstitial, Rewarded };

class AdService {
public:
    virtual ~AdService() = default;

    virtual void Request(AdFormat format) = 0;
    // Shows a rewarded video for `placement`. When it is watched to the end the framework pays
    // what the placement earns (Coins: 1000 into the wallet, with a toast) and then runs
    // `onDone`, on the main thread and after the show call has returned. With no video ready
    // nothing runs and `onDone` is dropped; a video closed early grants nothing, and the next
    // show replaces what it left waiting.
    virtual void ShowRewarded(AdPlacement placement, std::function<void()> onDone) = 0;
    virtual void ShowInterstitial(AdMoment moment) = 0;

    static std::shared_ptr<AdService> MakeNull();
    static AdService& Get() { return engine::ServiceSlot<AdService>::Get(); }
    static void Install(std::shared_ptr<AdService> impl) { engine::ServiceSlot<AdService>::Install(std::move(impl)); }
};

}  // namespace contract
