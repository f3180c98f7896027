#pragma once
// Shows the rating pop-up after the levels the remote configuration names, until the player
// has rated.
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class RatePopHandler : public engine::MonoBehaviour {
    RR_COMPONENT(RatePopHandler, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<RatePopHandler> Instance;
    engine::Handle<engine::GameObject> RatePopObj;

    void Awake() override { Instance = this; }
    void ShowRatePopUp(int levelNumber);
};

}  // namespace framework
