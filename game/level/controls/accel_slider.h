#pragma once
// Beside the on-screen throttle slider: a finger's move of the slider sets the driver's throttle,
// in every view (the controller listens to the slider from the level's start, so no move is
// missed while this panel has not started yet), and otherwise the slider shows the throttle that
// the controls hold (set by the
// cab lever, a key, a game controller or a stop), so it never shows another value than the train
// runs on.
#include "engine/core/mono_behaviour.h"
#include "engine/ui/slider.h"
#include "game/level/controller/engine_controller.h"

namespace game {

class AccelSlider : public engine::MonoBehaviour {
    RR_COMPONENT(AccelSlider, engine::MonoBehaviour)
public:
    engine::Handle<engine::Slider> mySlider;
    engine::Handle<EngineController> Controller;

    void Start() override;
    void LateUpdate() override;

    // The throttle and brake the slider stands for (reported as "Accel" and "Breaking").
    float throttle() const;
    bool braking() const;

private:
    engine::Slider* slider() const;
    EngineController* controller() const;
};

}  // namespace game
