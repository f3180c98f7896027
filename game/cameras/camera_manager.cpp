#include "game/cameras/camera_manager.h"

#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/train/train_sound.h"

namespace game {

RR_REGISTER(CameraManager) {
    r.Field("AllCams", &CameraManager::AllCams);
    r.Field("ActionCam", &CameraManager::ActionCam);
    r.Field("ActionCamAnim", &CameraManager::ActionCamAnim);
    r.Field("Engine", &CameraManager::Engine);
    r.Field("Driver", &CameraManager::Driver);
    r.Field("ActionCamPos", &CameraManager::ActionCamPos);
    r.Field("inAction", &CameraManager::inAction);
    r.Op("SetCam", &CameraManager::SetCam);
    r.Op("StartAction", &CameraManager::StartAction);
    r.Op("PickupAction", &CameraManager::PickupAction);
    r.Op("DropAction", &CameraManager::DropAction);
    r.Op("FinishAction", &CameraManager::FinishAction);
    r.Op("TriggerSpotCam", &CameraManager::TriggerSpotCam);
    r.Op("slowMotion", &CameraManager::slowMotion);
}

namespace {
EngineController* Controller() {
    return EngineController::instance.isLive() ? EngineController::instance.get() : nullptr;
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void CameraManager::Start() {
    EngineController* gm = Controller();
    if (gm && gm->GameStarted) {
        instance = this;
        SetCam();
    } else {
        StartAction();
    }
}

void CameraManager::StartAction() {
    instance = this;
    FinishAction();
    pathObject(1, false);
    pathObject(0, true);

    allCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    if (EngineController* gm = Controller()) {
        SetActive(gm->CamButton, false);
        gm->HideUI();
    }
    actionCamOn();
    gameObject()->BroadcastMessage("Reposition");
    playPath(0);
}

void CameraManager::SetCam() {
    EngineController* gm = Controller();
    if (gm) {
        SetActive(gm->CamButton, true);
        gm->ShowUI();
    }
    if (ActionCam) {
        ActionCam->SetEnabled(false);
        ActionCam->gameObject()->SetActive(false);
    }
    const int view = gm ? int(gm->CurCamView) : -1;
    for (size_t i = 0; i < AllCams.size(); ++i) SetActive(AllCams[i], int(i) == view);
    if (Driver) Driver->SetActive(view != int(CamView::DriveView));
}

void CameraManager::PickupAction() {
    EngineController* gm = Controller();
    if (TrainSound* sound = TrainSound::instance.get(); sound && TrainSound::instance.isLive())
        sound->StopMovingSound();
    if (gm) gm->TrainStarted = false;

    allCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    if (gm) {
        SetActive(gm->UIControlles, false);
        gm->HideUI();
    }

    actionCamOn();
    gameObject()->BroadcastMessage("Reposition");

    pathObject(1, false);
    pathObject(0, true);
    playPath(0);
}

void CameraManager::DropAction() {
    EngineController* gm = Controller();
    if (gm) gm->TrainStarted = false;
    if (TrainSound* sound = TrainSound::instance.get(); sound && TrainSound::instance.isLive())
        sound->StopMovingSound();
    if (gm) {
        gm->HideUI();
        SetActive(gm->UIControlles, false);
    }

    StartCoroutine(dropAfterDelay());

    allCamsOff();
    gameObject()->BroadcastMessage("FreezTrain");
    actionCamOn();

    pathObject(0, false);
    pathObject(1, true);
    playPath(1);
}

engine::Routine CameraManager::dropAfterDelay() {
    co_await engine::WaitForSeconds(kDropStepOutDelay);
    gameObject()->BroadcastMessage("StepOut");
    gameObject()->BroadcastMessage("OpenDoor");
}

void CameraManager::FinishAction() {
    pathObject(0, false);
    pathObject(1, false);
}

void CameraManager::TriggerSpotCam(bool activate) {
    if (activate) allCamsOff();
    else SetCam();
}

void CameraManager::LevelFailAction(glm::vec3 pos) {
    allCamsOff();
    actionCamOn();
    if (ActionCam) {
        engine::Transform* cam = ActionCam->transform();
        cam->SetPosition(pos + 3.0f * glm::vec3(0, 1, 0) + 8.0f * transform()->right());
        cam->LookAt(pos);
        cam->SetParent(nullptr, true);
    }
    gameObject()->BroadcastMessage("LimitedFreez");
    engine::Time::SetTimeScale(kVehicleCrashTimeScale);
    engine::Debug::LogDebug("Hitted Slow Motion Effect");
}

void CameraManager::BarricadeAction(engine::Transform* pos) {
    allCamsOff();
    actionCamOn();
    if (ActionCam && pos) {
        engine::Transform* cam = ActionCam->transform();
        cam->SetPosition(pos->position() + 8.0f * glm::vec3(0, 1, 0) - 6.0f * pos->right() - 8.0f * pos->forward());
        if (Engine) cam->LookAt(Engine.get());
        engine::Tweens::RotateBy(ActionCam->gameObject(), {0, 0.1f, 0}, {.time = 2});
        cam->SetParent(nullptr, true);
    }
    gameObject()->BroadcastMessage("LimitedFreez");
    // A barricade that already has a body is thrown by that one.
    if (pos && !pos->gameObject()->GetComponent<engine::Rigidbody>())
        pos->gameObject()->AddComponent<engine::Rigidbody>();
    engine::Time::SetTimeScale(kBarricadeCrashTimeScale);
    engine::Debug::LogDebug("Hitted Slow Motion Effect");
}

void CameraManager::slowMotion(float value) { engine::Time::SetTimeScale(value); }

void CameraManager::allCamsOff() {
    for (auto& cam : AllCams) SetActive(cam, false);
}

void CameraManager::actionCamOn() {
    if (!ActionCam) return;
    ActionCam->gameObject()->SetActive(true);
    ActionCam->SetEnabled(true);
}

void CameraManager::pathObject(int index, bool on) {
    if (index >= int(ActionCamAnim.size()) || !ActionCamAnim[index]) return;
    engine::GameObject* holder = ActionCamAnim[index]->gameObject();
    holder->SetActive(on);
    if (!on || !ActionCam) return;
    // A path animator moves its own object; the action camera rides on the path in use.
    engine::Transform* cam = ActionCam->transform();
    engine::Transform* path = holder->transform();
    if (cam == path || path->IsChildOf(cam) || cam->parent() == path) return;
    cam->SetParent(path, false);
    cam->SetLocalPosition(glm::vec3(0.0f));
    cam->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void CameraManager::playPath(int index) {
    if (index < int(ActionCamAnim.size()) && ActionCamAnim[index]) ActionCamAnim[index]->Play();
}

}  // namespace game
