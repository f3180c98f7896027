#include "game/level/hazards/check_collisions.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/outside/outside_calls.h"
#include "game/level/review/run_recorder.h"
#include "game/level/track/train_front.h"

namespace game {

RR_REGISTER(CheckCollisions) {
    r.Field("TrainEngine", &CheckCollisions::TrainEngine);
    r.Field("TrainBogies", &CheckCollisions::TrainBogies);
    r.Field("MappedSpeed", &CheckCollisions::MappedSpeed);
    r.Field("ActualSpeed", &CheckCollisions::ActualSpeed);
    r.Field("MaxSpeed", &CheckCollisions::MaxSpeed);
    r.Op("CheckLevelFail", &CheckCollisions::CheckLevelFail);
    r.Op("fail", &CheckCollisions::fail);
}

namespace {

constexpr const char* kHornZoneMain = "HornZoneMain";

void CrashShot(const engine::Collision& collision) {
    CameraManager* cams = CameraManager::instance.get();
    if (!cams || !CameraManager::instance.isLive()) return;
    const glm::vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point
                                                      : (collision.transform ? collision.transform->position() : glm::vec3(0.0f));
    cams->LevelFailAction(at);
}

// The object hit gets a body of its own (one at most), so the impact throws it.
void GiveBody(engine::GameObject* hit) {
    if (hit && !hit->GetComponent<engine::Rigidbody>()) hit->AddComponent<engine::Rigidbody>();
}

}  // namespace

void CheckCollisions::OnCollisionEnter(const engine::Collision& collision) {
    EngineController* gm = EngineController::instance.get();
    if (!gm || gm->State == Gamestate::LevelFailed) return;
    engine::GameObject* hit = collision.gameObject;
    if (!hit) return;
    if (hit->CompareTag("AIBody")) {
        outside::PlaySoundEffect(2);
        gm->State = Gamestate::LevelFailed;
        gm->failTyepe = FailType::Crashed;
        CrashShot(collision);
        GiveBody(hit);
        engine::Debug::LogDebug("Crasheeed");
        Invoke("CheckLevelFail", 0.4f);
    } else if (hit->CompareTag("DummyAI")) {
        outside::PlaySoundEffect(2);
        gm->failTyepe = FailType::Crashed;
        if (auto* rb = hit->GetComponent<engine::Rigidbody>()) rb->constraints = engine::RigidbodyConstraints::None;
        CrashShot(collision);
        gm->State = Gamestate::LevelFailed;
        GiveBody(hit);
        engine::Debug::LogDebug("Crasheeed");
        Invoke("CheckLevelFail", 0.4f);
    }
}

void CheckCollisions::OnTriggerStay(engine::Collider* other) {
    if (!IsNamed(other, kHornZoneMain)) return;
    EngineController* gm = EngineController::instance.get();
    if (!gm || !gm->Controls.horn) return;
    RunRecorder::HornZone(true, 250);
    gm->ScoreXP(250, "XpHornSounded", "{0} Horn at the crossing");
    other->gameObject()->SetActive(false);
}

void CheckCollisions::OnTriggerExit(engine::Collider* other) {
    if (!IsNamed(other, kHornZoneMain) || !other->gameObject()->activeInHierarchy()) return;
    EngineController* gm = EngineController::instance.get();
    if (!gm) return;
    RunRecorder::HornZone(false, -100);
    gm->ScoreXP(-100, "XpHornSilent", "{0} No horn at the crossing");
    other->gameObject()->SetActive(false);
}

void CheckCollisions::CheckLevelFail() {
    Invoke("fail", 1);
    outside::ShowLevelFailedInterstitialAd();
}

void CheckCollisions::fail() {
    if (EngineController* gm = EngineController::instance.get()) gm->Crashed();
}

}  // namespace game
