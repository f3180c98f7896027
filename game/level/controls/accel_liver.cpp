#include "game/level/controls/accel_liver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/picking.h"
#include "game/level/train/speed_needle.h"
#include "game/level/train/train_self_controll.h"
#include "game/scenery/number_format.h"

namespace game {

RR_REGISTER(AccelLiver) {
    r.Field("speed", &AccelLiver::speed);
    r.Field("dragging", &AccelLiver::dragging);
    r.Field("direction", &AccelLiver::direction);
    r.Field("rotationAxis", &AccelLiver::rotationAxis);
    r.Field("firstPos", &AccelLiver::firstPos);
    r.Field("curPos", &AccelLiver::curPos);
    r.Field("min", &AccelLiver::min);
    r.Field("max", &AccelLiver::max);
    r.Field("rotationX", &AccelLiver::rotationX);
    r.Field("rot", &AccelLiver::rot);
    r.Field("originalRotation", &AccelLiver::originalRotation);
    r.Field("initRot", &AccelLiver::initRot);
    r.Field("Controller", &AccelLiver::Controller);
    r.Field("Cam", &AccelLiver::Cam);
    r.Field("anim", &AccelLiver::anim);
    r.Computed("AccelValue", [](const AccelLiver& l) { return l.AccelValue(); });
    r.Computed("enabled", [](const AccelLiver&) { return AccelLiver::enabled; });
    r.Op("RepositionLiver", &AccelLiver::RepositionLiver);
}

namespace {
// Finger travel, in screen heights, that moves the lever.
constexpr float kDeadZone = 0.02f;
constexpr float kFollow = 0.001f;

glm::quat LeverRotation(const glm::quat& rest, float degrees) {
    return rest * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

float ShareOfRange(float angle, float min, float max) {
    const float range = max - min;
    return range != 0 ? angle / range : 0.0f;
}
}  // namespace

void AccelLiver::Awake() {
    enabled = true;
    dragging = false;
    originalRotation = transform()->localRotation();
    rotationAxis = transform()->right();
    if (engine::GameObject* gm = engine::GameObject::Find("GameManager"))
        Controller = gm->GetComponent<EngineController>();
    Cam = FindDriverCam();
    rotationX = 0;
}

void AccelLiver::Update() {
    EngineController* gm = Controller.get();
    if (!enabled) {
        // Out of the cab the lever still stands for the throttle the other controls set.
        if (gm) rotationX = gm->Controls.throttle() * (max - min);
        return;
    }
    if (!gm) return;

    contract::DriverControls& controls = gm->Controls;
    if (dragging) controls.SetThrottle(AccelValue());
    if (controls.brake) {
        engine::Debug::LogDebug("Breking On");
        dragging = false;
        controls.SetThrottle(0);
        rotationX = 0;
        if (const float f = ScaledSlerpFactor(0.3f); f > 0)
            transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), originalRotation, f));
    }

    const glm::vec2 touch = engine::Input::mousePosition();
    const float height = float(std::max(1, engine::Screen::height()));
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!Cam) Cam = FindDriverCam();
        if (PicksObject(Cam.get(), touch, gameObject())) {
            direction = 0;
            dragging = true;
            firstPos = curPos = touch.y / height;
            if (controls.brake) controls.brake = false;
            EngineController::mouseOverUI = true;
        }
    }
    if (engine::Input::GetMouseButton(0) && dragging) {
        curPos = touch.y / height;
        direction = curPos - firstPos;
        firstPos += (curPos - firstPos) * kFollow;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        direction = 0;
        dragging = false;
        EngineController::mouseOverUI = false;
    }
    if (!dragging) {
        // Not in the hand: the lever goes where another control put the throttle.
        if (!controls.brake) {
            rotationX = controls.throttle() * (max - min);
            if (const float f = ScaledSlerpFactor(0.1f); f > 0)
                transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), LeverRotation(originalRotation, rotationX), f));
        }
        return;
    }

    if (controls.brake) controls.brake = false;
    if (direction > kDeadZone) rotationX += speed;
    if (direction < -kDeadZone) rotationX -= speed;
    rotationX = NeedleAngle(rotationX, min, max);
    if (const float f = ScaledSlerpFactor(0.1f); f > 0)
        transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), LeverRotation(originalRotation, rotationX), f));

    if (gm->CurLevel == 1) {
        TrainSelfControll* train = gm->Scon.get();
        if (train && train->AccelHelp && train->AccelHelp->activeSelf()) train->AccelHelper3D(false);
    }
}

void AccelLiver::RepositionLiver() {
    EngineController* gm = Controller.get();
    if (!gm) gm = EngineController::instance.get();
    const float accel = gm ? gm->Controls.throttle() : 0.0f;
    rotationX = accel * (max - min);
    engine::Debug::LogDebug("Reposition " + FormatGeneral(rotationX));
    transform()->SetLocalRotation(LeverRotation(originalRotation, rotationX));
    enabled = true;
}

void AccelLiver::Step(float share) {
    if (!enabled) return;
    EngineController* gm = Controller ? Controller.get() : EngineController::instance.get();
    if (!gm) return;
    if (gm->Controls.brake) gm->Controls.brake = false;
    const float lo = std::min(min, max), hi = std::max(min, max);
    // From the throttle the train runs on, whichever control set it last.
    rotationX = std::clamp((gm->Controls.throttle() + share) * (max - min), lo, hi);
    gm->Controls.SetThrottle(AccelValue());
    transform()->SetLocalRotation(LeverRotation(originalRotation, rotationX));
    if (gm->CurLevel == 1) {
        TrainSelfControll* train = gm->Scon.get();
        if (train && train->AccelHelp && train->AccelHelp->activeSelf()) train->AccelHelper3D(false);
    }
}

float AccelLiver::AccelValue() const { return ShareOfRange(rotationX, min, max); }

}  // namespace game
