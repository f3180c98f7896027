#pragma once
// Desktop keys and a game controller for the driving controls. Each key or pad input works the
// control a finger would use (the on-screen panel, live in every view, or the cab's 3D levers),
// through the same calls, so the game cannot tell a key or a pad from a finger:
//
//   keys                pad                              control
//   W / Up, S / Down    right trigger (its travel)       throttle a notch up / down (keys repeat
//                                                        while held); the trigger sets it
//   Space               left trigger or B, held          brake while held
//   H                   A, held                          horn while held
//   A / Left, D / Right bumpers or d-pad left / right    points to the left / right
//   C                   Y                                camera button
//   P / Escape          Start                            pause, and resume when paused
//                       X                                the door button, when shown
//
// A key does nothing while its control is not on the screen (hidden panel, station shots). While
// the level is driven the pad is claimed from the screens' pad focus; while a help pop-up, the
// pause panel or a frozen moment is up, the d-pad, A and B work the focus instead (the triggers,
// bumpers, Y, X and Start still drive).
#include <string>
#include <vector>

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
    bool throttleTo(EngineController& gm, float value);
    void door(EngineController& gm);
    bool padDrives(const EngineController& gm) const;
    void brake(EngineController& gm, bool on);
    void horn(bool on);
    void points(EngineController& gm, int side, bool leftDown, bool rightDown);
    void camera(EngineController& gm);
    void pause(EngineController& gm);
    bool inCab(const EngineController& gm) const;

    int throttleDir_ = 0;
    double nextNotch_ = 0;
    bool braking_ = false;
    bool brakeInCab_ = false;
    bool horn_ = false;
    int pointsSide_ = 0;  // -1 left, +1 right while held on the on-screen slider
    float trigger_ = 0;   // the throttle trigger as last applied
    std::vector<engine::Handle<engine::GameObject>> popUps_;  // the level's help pop-ups
};

}  // namespace game
