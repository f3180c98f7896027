#include "game/level/controls/break3d.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controls/picking.h"
#include "game/level/train/train_self_controll.h"

namespace game {

RR_REGISTER(Break3D) {
    r.Field("Controller", &Break3D::Controller);
    r.Field("controller", &Break3D::controller);
    r.Field("Anim", &Break3D::Anim);
    r.Field("Cam", &Break3D::Cam);
}

void Break3D::Awake() {
    if (engine::GameObject* gm = engine::GameObject::Find("GameManager"))
        Controller = gm->GetComponent<EngineController>();
    if (!Cam) Cam = FindDriverCam();
}

void Break3D::Start() { controller = EngineController::instance.get(); }

void Break3D::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!Cam) Cam = FindDriverCam();
        if (PicksObject(Cam.get(), engine::Input::mousePosition(), gameObject())) Hold();
    }
    // Any release ends the brake, whoever set it.
    if (engine::Input::GetMouseButtonUp(0)) LetGo();
}

void Break3D::Hold() {
    EngineController* gm = controller ? controller.get() : Controller.get();
    if (!gm) return;
    TrainSelfControll* train = gm->Scon.get();
    if (train && train->CanShowHelp) train->BreakHelper3D(false);
    if (Anim) Anim->SetBool("Breaking", true);
    EngineController::mouseOverUI = true;
    gm->Controls.SetThrottle(0);
    gm->Controls.brake = true;
    engine::Debug::LogDebug("Break");
}

void Break3D::LetGo() {
    EngineController* gm = controller ? controller.get() : Controller.get();
    if (!gm) return;
    EngineController::mouseOverUI = false;
    gm->Controls.brake = false;
    if (Anim) Anim->SetBool("Breaking", false);
}

}  // namespace game
