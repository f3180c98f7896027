#include "game/level/controls/turn_liver.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/picking.h"
#include "game/level/train/train_self_controll.h"

namespace game {

RR_REGISTER(TurnLiver) {
    r.Field("Cam", &TurnLiver::Cam);
    r.Field("dragging", &TurnLiver::dragging);
    r.Field("direction", &TurnLiver::direction);
    r.Field("firstPos", &TurnLiver::firstPos);
    r.Field("curPos", &TurnLiver::curPos);
    r.Field("Controller", &TurnLiver::Controller);
    r.Op("ResetTurnLiver", &TurnLiver::ResetTurnLiver);
}

namespace {
// Sideways finger travel, in screen widths, that throws the lever.
constexpr float kThrow = 0.01f;
constexpr float kTurnFollow = 0.001f;
constexpr float kLeverAngle = 40;
}  // namespace

void TurnLiver::Start() { Controller = EngineController::instance.get(); }

void TurnLiver::Update() {
    EngineController* gm = Controller.get();
    if (!gm) return;
    const glm::vec2 touch = engine::Input::mousePosition();
    const float width = float(std::max(1, engine::Screen::width()));
    if (engine::Input::GetMouseButtonDown(0)) {
        // Without a camera set in the scene, the cab camera picks (found once, kept until it goes).
        if (!Cam) Cam = FindDriverCam();
        if (PicksObject(Cam.get(), touch, gameObject())) {
            direction = 0;
            dragging = true;
            firstPos = touch.x / width;
            EngineController::mouseOverUI = true;
        }
    }
    if (engine::Input::GetMouseButton(0) && dragging) {
        curPos = touch.x / width;
        direction = curPos - firstPos;
        firstPos += (curPos - firstPos) * kTurnFollow;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        direction = 0;
        dragging = false;
        EngineController::mouseOverUI = false;
    }
    if (direction > kThrow) Throw(false);
    else if (direction < -kThrow) Throw(true);
}

void TurnLiver::Throw(bool isLeft) {
    EngineController* gm = Controller ? Controller.get() : EngineController::instance.get();
    if (!gm) return;
    if (isLeft) {
        engine::Debug::LogDebug("Left");
        gm->turnLeft(true);
        transform()->SetLocalEulerAngles({0, 0, kLeverAngle});
    } else {
        engine::Debug::LogDebug("right");
        transform()->SetLocalEulerAngles({0, 0, -kLeverAngle});
        gm->turnLeft(false);
    }
    if (gm->CurLevel == 2) {
        TrainSelfControll* train = gm->Scon.get();
        if (train && train->CanShowHelp && train->TurnHelp && train->TurnHelp->activeSelf()) train->TurnHelper3D(false);
    }
}

void TurnLiver::ResetTurnLiver() {
    engine::Debug::LogDebug("ResetTurnLiver");
    transform()->SetLocalEulerAngles({0, 0, 0});
    EngineController* gm = Controller ? Controller.get() : EngineController::instance.get();
    if (gm) gm->resetTurns();
}

}  // namespace game
