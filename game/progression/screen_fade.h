#pragma once
// The full-screen black fader that every screen fades in from. It survives scene loads; a fader
// found in a later scene removes its own object, so there is only ever one.
#include "engine/core/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class screenfade : public engine::MonoBehaviour {
    RR_COMPONENT(screenfade, engine::MonoBehaviour)
public:
    static inline engine::Handle<screenfade> instance;

    engine::Handle<engine::Image> Fader;
    engine::Handle<engine::Text> DebugText;  // not used

    // 1: from black to clear; anything else: from clear to black. 0.8 s of game time.
    void FadeIn(int fade);
    void ChangeAlpha(float alpha);

    void Awake() override;
};

}  // namespace game
