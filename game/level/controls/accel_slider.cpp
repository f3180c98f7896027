#include "game/level/controls/accel_slider.h"

#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(AccelSlider) {
    r.Computed("Accel", [](const AccelSlider& s) { return s.throttle(); });
    r.Computed("Breaking", [](const AccelSlider& s) { return s.braking(); });
    r.Field("mySlider", &AccelSlider::mySlider);
    r.Field("Controller", &AccelSlider::Controller);
}

void AccelSlider::Start() {
    if (engine::GameObject* gm = engine::GameObject::Find("GameManager"))
        Controller = gm->GetComponent<EngineController>();
    if (!mySlider) mySlider = GetComponent<engine::Slider>();
}

// After the frame's controls have run, so the slider shows where they left the throttle.
void AccelSlider::LateUpdate() {
    engine::Slider* s = slider();
    const EngineController* gm = controller();
    if (s && gm && s->value != gm->Controls.throttle()) s->SetValueWithoutNotify(gm->Controls.throttle());
}

engine::Slider* AccelSlider::slider() const {
    if (Controller && Controller->AccelSlider && Controller->AccelSlider->gameObject() == gameObject())
        return Controller->AccelSlider.get();
    return mySlider.get();
}

EngineController* AccelSlider::controller() const {
    if (Controller) return Controller.get();
    return EngineController::instance.isLive() ? EngineController::instance.get() : nullptr;
}

float AccelSlider::throttle() const {
    const EngineController* gm = controller();
    return gm ? gm->Controls.throttle() : 0.0f;
}

bool AccelSlider::braking() const {
    const EngineController* gm = controller();
    return gm && gm->Controls.brake;
}

}  // namespace game
