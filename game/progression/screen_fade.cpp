#include "game/progression/screen_fade.h"

#include "engine/anim/tween.h"
#include "engine/core/world.h"

namespace game {

RR_REGISTER(screenfade) {
    r.Field("Fader", &screenfade::Fader);
    r.Field("DebugText", &screenfade::DebugText);
    r.Computed("alpha", [](const screenfade& f) {
        const engine::Image* i = f.Fader.get();
        return i ? i->color.a : 0.0f;
    });
    r.Op("FadeIn", &screenfade::FadeIn);
    r.Op("ChangeAlpha", &screenfade::ChangeAlpha);
}

void screenfade::Awake() {
    if (instance.get() && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void screenfade::FadeIn(int fade) {
    const float from = fade == 1 ? 1.0f : 0.0f;
    // A newer fade takes over from one still running.
    engine::Tweens::Stop(gameObject());
    ChangeAlpha(from);
    engine::TweenOptions o;
    o.time = 0.8f;
    o.onUpdate = [this](float alpha) { ChangeAlpha(alpha); };
    engine::Tweens::ValueTo(gameObject(), from, 1.0f - from, o);
}

void screenfade::ChangeAlpha(float alpha) {
    if (engine::Image* f = Fader.get()) f->color = {0, 0, 0, alpha};
}

}  // namespace game
