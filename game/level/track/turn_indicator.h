#pragma once
// A trigger before a junction that shows which way the line goes. With `HoldWhile` set (the
// junction's reset trigger, which goes once the train is through), the arrow stays up for as long
// as the choice is open instead of fading while the player still has to act.
#include "engine/core/mono_behaviour.h"

namespace game {

class TurnIndicator : public engine::MonoBehaviour {
    RR_COMPONENT(TurnIndicator, engine::MonoBehaviour)
public:
    bool isLeft = false;
    engine::Handle<engine::GameObject> HoldWhile;

    void OnTriggerEnter(engine::Collider* other) override;
    // After the scheduled calls of the frame, so the controller's own hide does not blink it off.
    void LateUpdate() override;

private:
    bool holding_ = false;
};

}  // namespace game
