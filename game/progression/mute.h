#pragma once
// The sound switch: silences every sound at once through the listener's master volume. The
// choice lasts for the run and is not saved, so every start is with sound on.
#include "engine/anim/animator.h"
#include "engine/core/mono_behaviour.h"

namespace game {

class Mute : public engine::MonoBehaviour {
    RR_COMPONENT(Mute, engine::MonoBehaviour)
public:
    static inline bool mute = false;
    engine::Handle<engine::Animator> Switch;

    void taggleMute();
    // The switch's stored state ("Mute") applied to the run's sound: at the start of a run.
    static void ApplyStored();
    // Shows the state the run is in when the switch's screen opens.
    void Start() override;
};

}  // namespace game
