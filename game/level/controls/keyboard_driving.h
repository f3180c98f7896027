#pragma once
// Desktop keys for the driving controls. Each key works the control a finger would use in the
// current view (the cab's 3D levers in the cab view, the on-screen panel otherwise), through the
// same calls, so the game cannot tell a key from a finger:
//
//   W / Up, S / Down   throttle up / down a notch (repeats while held)
//   Space              brake while held
//   H                  horn while held
//   A / Left, D / Right points to the left / right
//   C                  camera button
//   P / Escape         pause, and resume when paused
//
// A key does nothing while its control is not on the screen (hidden panel, station shots).
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/turn_slider.h"

namespace game {

class KeyboardDriving : public engine::MonoBehaviour {
    RR_COMPONENT(KeyboardDriving, engine::MonoBehaviour)
public:
    engine::Handle<EngineController> Controller;
    // Found by their names when the level starts, unless the scene sets them.
    engine::Handle<engine::EventTrigger> HornButton;   // "HornAction"
    engine::Handle<engine::EventTrigger> BrakeButton;  // "HaltBreak"
    engine::Handle<TurnSlider> PointsSlider;           // "TurnSlider"
    engine::Handle<engine::Button> PauseButton;        // "PauseGame"
    engine::Handle<engine::Button> ResumeButton;       // "Resume" on the pause panel
    float ThrottleStep = 0.1f;   // share of full throttle per notch
    float RepeatEvery = 0.15f;   // real seconds between notches while a throttle key is held

    void Start() override;
    void Update() override;

private:
    void throttle(EngineController& gm, int dir);
    void brake(EngineController& gm, bool on);
    void horn(bool on);
    void points(EngineController& gm, int side);
    void camera(EngineController& gm);
    void pause(EngineController& gm);
    bool inCab(const EngineController& gm) const;

    int throttleDir_ = 0;
    double nextNotch_ = 0;
    bool braking_ = false;
    bool brakeInCab_ = false;
    bool horn_ = false;
    int pointsSide_ = 0;  // -1 left, +1 right while held on the on-screen slider
};

}  // namespace game
