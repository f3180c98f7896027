#include "game/level/controls/keyboard_driving.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components.h"
#include "engine/time/time.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/controls/break3d.h"
#include "game/level/controls/picking.h"
#include "game/level/controls/turn_liver.h"
#include "game/level/help/combo_help.h"
#include "game/level/help/help_pop.h"

namespace game {

RR_REGISTER(KeyboardDriving) {
    r.Field("Controller", &KeyboardDriving::Controller);
    r.Field("HornButton", &KeyboardDriving::HornButton);
    r.Field("BrakeButton", &KeyboardDriving::BrakeButton);
    r.Field("PointsSlider", &KeyboardDriving::PointsSlider);
    r.Field("PauseButton", &KeyboardDriving::PauseButton);
    r.Field("ResumeButton", &KeyboardDriving::ResumeButton);
    r.Field("ThrottleStep", &KeyboardDriving::ThrottleStep);
    r.Field("RepeatEvery", &KeyboardDriving::RepeatEvery);
}

namespace {

// Names as the input state keys them, made once: the controls are read every frame.
using Keys = std::vector<std::string>;
const Keys kFaster = {"W", "Up"};
const Keys kSlower = {"S", "Down"};
const Keys kBrake = {"Space"};
const Keys kHorn = {"H"};
const Keys kLeft = {"A", "Left"};
const Keys kRight = {"D", "Right"};
const Keys kCamera = {"C"};
const Keys kPause = {"P", "Escape"};
const Keys kDoor = {"E"};
const Keys kPress = {"Return", "Keypad Enter"};

namespace buttons {
const std::string kStart = "start", kA = "a", kB = "b", kX = "x", kY = "y";
const std::string kRightShoulder = "rightshoulder", kLeftShoulder = "leftshoulder";
const std::string kDpRight = "dpright", kDpLeft = "dpleft";
const std::string kRightTrigger = "righttrigger", kLeftTrigger = "lefttrigger";
}  // namespace buttons

constexpr float kTriggerPressed = 0.5f;  // a trigger used as a button
constexpr float kTriggerMoved = 0.01f;   // the throttle trigger's travel that counts as a move

bool padHeld(const std::string& button) { return engine::Input::GetPadButton(button); }
bool padDown(const std::string& button) { return engine::Input::GetPadButtonDown(button); }

bool anyDown(const Keys& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return engine::Input::GetKeyDown(k); });
}
bool anyHeld(const Keys& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return engine::Input::GetKey(k); });
}

bool shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The HUD is hidden while a station or crash shot plays; the driver has no controls then.
bool hudShown(const EngineController& gm) { return gm.HUD && gm.HUD->activeInHierarchy(); }

template <class T>
T* namedBelow(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name == name)
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* onTrain(const EngineController& gm) {
    engine::GameObject* train = gm.TrainOnTrack.get();
    return train ? train->GetComponentInChildren<T>(true) : nullptr;
}

// What a finger's press or release on the widget's centre would carry.
engine::PointerEventData pointerOn(const engine::Component* widget) {
    engine::PointerEventData e;
    e.pointerPress = e.rawPointerPress = e.pointerEnter = widget->gameObject();
    e.eligibleForClick = true;
    return e;
}

}  // namespace

void KeyboardDriving::Start() {
    if (!Controller) Controller = EngineController::instance.get();
    EngineController* gm = Controller.get();
    if (!gm) return;
    if (!HornButton) HornButton = namedBelow<engine::EventTrigger>(gm->HUD.get(), "HornAction");
    if (!BrakeButton) BrakeButton = namedBelow<engine::EventTrigger>(gm->UIControlles.get(), "HaltBreak");
    if (!PointsSlider) PointsSlider = namedBelow<TurnSlider>(gm->UIControlles.get(), "TurnSlider");
    if (!PauseButton) PauseButton = namedBelow<engine::Button>(gm->HUD.get(), "PauseGame");
    if (!ResumeButton) ResumeButton = namedBelow<engine::Button>(gm->PausePanel.get(), "Resume");
    for (HelpPop* p : engine::FindObjectsOfType<HelpPop>(true)) popUps_.emplace_back(p->gameObject());
    for (ComboHelp* p : engine::FindObjectsOfType<ComboHelp>(true)) popUps_.emplace_back(p->gameObject());
    trigger_ = engine::Input::GetPadAxis(buttons::kRightTrigger);
}

// The pad drives while the driver has the controls; a pop-up, the pause panel or a frozen moment
// (time stands still) gives the d-pad and A and B to the screens' focus.
bool KeyboardDriving::padDrives(const EngineController& gm) const {
    if (!hudShown(gm) || engine::Time::timeScale() <= 0) return false;
    if (gm.PausePanel && gm.PausePanel->activeInHierarchy()) return false;
    for (const auto& p : popUps_)
        if (p && p->activeInHierarchy()) return false;
    return true;
}

bool KeyboardDriving::inCab(const EngineController& gm) const { return gm.CurCamView == CamView::DriveView; }

void KeyboardDriving::Update() {
    EngineController* gm = Controller ? Controller.get() : EngineController::instance.get();
    if (!gm) return;
    const bool pad = padDrives(*gm);
    if (pad) engine::PadFocus::Claim();
    if (anyDown(kPause) || padDown(buttons::kStart)) {
        // Escape in a level pauses and resumes, nothing else: the platform's exit question stays away.
        engine::Input::UseKeyDown("Escape");
        pause(*gm);
    }
    // The pause panel covers the controls: no finger reaches them, and no key either.
    if (gm->PausePanel && gm->PausePanel->activeInHierarchy()) {
        throttleDir_ = 0;
        return;
    }
    // Outside the pause panel the arrow keys are the throttle and the points, not the focus ring.
    engine::PadFocus::ClaimArrowKeys();

    // The throttle trigger sets the throttle where it is moved to, and leaves it to the other
    // controls while it rests.
    const float trigger = engine::Input::GetPadAxis(buttons::kRightTrigger);
    if (std::abs(trigger - trigger_) >= kTriggerMoved || (trigger != trigger_ && (trigger == 0 || trigger == 1))) {
        // Taken once the throttle control is on the screen again (not during a station shot).
        if (throttleTo(*gm, trigger)) trigger_ = trigger;
    }

    // Throttle: a notch on the press, then more while held.
    const int dir = (anyHeld(kFaster) ? 1 : 0) - (anyHeld(kSlower) ? 1 : 0);
    const double now = engine::Time::unscaledTime();
    if (anyDown(kFaster) || anyDown(kSlower) || dir != throttleDir_) {
        throttleDir_ = dir;
        if (dir != 0) throttle(*gm, dir);
        nextNotch_ = now + 2.0 * RepeatEvery;
    } else if (dir != 0 && now >= nextNotch_ - 1e-6) {
        throttle(*gm, dir);
        nextNotch_ = now + RepeatEvery;
    }

    const bool brakeHeld = anyHeld(kBrake) || engine::Input::GetPadAxis(buttons::kLeftTrigger) >= kTriggerPressed || (pad && padHeld(buttons::kB));
    if (brakeHeld != braking_) brake(*gm, brakeHeld);
    const bool hornHeld = anyHeld(kHorn) || (pad && padHeld(buttons::kA));
    if (hornHeld != horn_) horn(hornHeld);
    const bool right = anyHeld(kRight) || padHeld(buttons::kRightShoulder) || (pad && padHeld(buttons::kDpRight));
    const bool left = anyHeld(kLeft) || padHeld(buttons::kLeftShoulder) || (pad && padHeld(buttons::kDpLeft));
    const bool rightDown = anyDown(kRight) || padDown(buttons::kRightShoulder) || (pad && padDown(buttons::kDpRight));
    const bool leftDown = anyDown(kLeft) || padDown(buttons::kLeftShoulder) || (pad && padDown(buttons::kDpLeft));
    points(*gm, (right ? 1 : 0) - (left ? 1 : 0), leftDown, rightDown);
    if (anyDown(kCamera) || padDown(buttons::kY)) camera(*gm);
    // E is the door key. Return is the door while driving; otherwise (a pop-up, a station shot)
    // it presses the button in focus, which is the focus ring's work.
    if (padDown(buttons::kX) || anyDown(kDoor) || (pad && anyDown(kPress))) door(*gm);
}

void KeyboardDriving::throttle(EngineController& gm, int dir) {
    if (!hudShown(gm)) return;  // a station shot is playing
    const float step = float(dir) * ThrottleStep;
    if (inCab(gm)) {
        AccelLiver* lever = onTrain<AccelLiver>(gm);
        engine::Camera* cam = FindDriverCam();
        if (lever && AccelLiver::enabled && cam && cam->isActiveAndEnabled()) lever->Step(step);
        return;
    }
    // A notch from the throttle the train runs on, which the slider shows.
    engine::Slider* slider = gm.AccelSlider.get();
    if (slider && slider->isActiveAndEnabled() && slider->IsInteractable()) slider->SetValue(gm.Controls.throttle() + step);
}

bool KeyboardDriving::throttleTo(EngineController& gm, float value) {
    if (!hudShown(gm)) return false;
    engine::Slider* slider = gm.AccelSlider.get();
    if (slider && slider->isActiveAndEnabled() && slider->IsInteractable()) {
        slider->SetValue(value);
        return true;
    }
    if (inCab(gm)) {
        AccelLiver* lever = onTrain<AccelLiver>(gm);
        engine::Camera* cam = FindDriverCam();
        if (lever && AccelLiver::enabled && cam && cam->isActiveAndEnabled()) {
            lever->Step(value - gm.Controls.throttle());
            return true;
        }
    }
    return false;
}

// A tap on the door button where a finger would tap it: its release also lets off the brake that
// the stop set, as every touch release does.
void KeyboardDriving::door(EngineController& gm) {
    engine::GameObject* go = gm.DoorButton.get();
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!button || !rt || !go->activeInHierarchy() || !button->IsInteractable()) return;
    const glm::vec2 at = rt->screenRect().center();
    engine::Input::InjectPointer(0, true, at);
    engine::Input::InjectPointer(0, false, at);
}

void KeyboardDriving::brake(EngineController& gm, bool on) {
    Break3D* handle = onTrain<Break3D>(gm);
    if (on) {
        if (!hudShown(gm)) return;
        braking_ = true;
        brakeInCab_ = inCab(gm);
        if (brakeInCab_) {
            if (handle) handle->Hold();
        } else if (shown(BrakeButton.get())) {
            BrakeButton->OnPointerDown(pointerOn(BrakeButton.get()));
        }
        return;
    }
    braking_ = false;
    if (!brakeInCab_ && BrakeButton) BrakeButton->OnPointerUp(pointerOn(BrakeButton.get()));
    // Letting go ends the brake whoever set it, as a finger's release does at the cab's handle.
    if (handle) handle->LetGo();
    else gm.Controls.brake = false;
}

void KeyboardDriving::horn(bool on) {
    engine::EventTrigger* button = HornButton.get();
    if (on) {
        if (!shown(button)) return;
        horn_ = true;
        button->OnPointerDown(pointerOn(button));
        return;
    }
    horn_ = false;
    if (button) button->OnPointerUp(pointerOn(button));
    else if (EngineController* gm = Controller.get()) gm->HornAction(false);
}

void KeyboardDriving::points(EngineController& gm, int side, bool leftDown, bool rightDown) {
    TurnSlider* slider = PointsSlider.get();
    // On the on-screen slider a side holds only while the key is down, as under a finger.
    if (pointsSide_ != 0 && (side != pointsSide_ || !shown(slider))) {
        pointsSide_ = 0;
        if (slider) slider->OnPointerUp(pointerOn(slider));
    }
    if (side == 0) return;
    if (pointsSide_ == 0) {
        if (!hudShown(gm)) return;
        if (inCab(gm)) {
            // The cab lever keeps its side, so it is thrown once per press.
            if (side < 0 ? leftDown : rightDown)
                if (TurnLiver* lever = onTrain<TurnLiver>(gm)) lever->Throw(side < 0);
            return;
        }
        if (!shown(slider)) return;
        slider->OnPointerDown(pointerOn(slider));
        pointsSide_ = side;
    }
    if (slider->Thumb) {
        engine::Transform* t = slider->Thumb->transform();
        glm::vec3 p = t->position();
        p.x = side < 0 ? slider->MyRect.x : slider->MyRect.x + slider->MyRect.z;
        t->SetPosition(p);
    }
    gm.turnLeft(side < 0);
}

void KeyboardDriving::camera(EngineController& gm) {
    engine::GameObject* go = gm.CamButton.get();
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (button && go->activeInHierarchy()) button->Press();
}

void KeyboardDriving::pause(EngineController& gm) {
    if (gm.PausePanel && gm.PausePanel->activeInHierarchy()) {
        if (shown(ResumeButton.get())) ResumeButton->Press();
    } else if (shown(PauseButton.get())) {
        PauseButton->Press();
    }
}

}  // namespace game
