#pragma once
// The game's side of the framework: grants what a watched rewarded video earned.
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class BridgeManager_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(BridgeManager_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<BridgeManager_Halvex> Instance;

    void Awake() override;

    void MainThreadOnRewardedFinished();
    void OnRewardVideoMiddleClosed();
    void OnNoRewardedVideoAdsFound();
    void OnFacebookShare(int signIn);
    void OnSignInEvent(bool isSignIn);
};

}  // namespace framework
