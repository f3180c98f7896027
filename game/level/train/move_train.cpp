#include "game/level/train/move_train.h"

#include <algorithm>
#include <string>

#include "contract/train_table.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/train/train_self_controll.h"

namespace game {

RR_REGISTER(MoveTrain) {
    r.Field("TrainSpeed", &MoveTrain::TrainSpeed);
    r.Field("TempBoolForSpeed", &MoveTrain::TempBoolForSpeed);
    r.Field("TempBoolForSpeed2", &MoveTrain::TempBoolForSpeed2);
    r.Field("TempBoolForSpeed3", &MoveTrain::TempBoolForSpeed3);
    r.Field("Controller", &MoveTrain::Controller);
    r.Field("Scont", &MoveTrain::Scont);
    r.Field("CanDrive", &MoveTrain::CanDrive);
    r.Field("power", &MoveTrain::power);
    r.Field("isCustomAI", &MoveTrain::isCustomAI);
    r.Field("rb", &MoveTrain::rb);
    r.Op("FreezTrain", &MoveTrain::FreezTrain);
    r.Op("unFreezTrain", &MoveTrain::unFreezTrain);
    r.Op("LimitedFreez", &MoveTrain::LimitedFreez);
}

namespace {
constexpr float kBrakeMass = 10.0f;
constexpr float kBrakeDragLimit = 10.0f;
constexpr float kBrakeDragPerSecond = 1.5f;
constexpr float kDriveMass = 0.8f;
constexpr float kAiTorque = 10.0f;
}  // namespace

void ApplyTrainLayerRules() {
    using engine::Physics;
    Physics::IgnoreLayerCollision(0, 8, true);
    Physics::IgnoreLayerCollision(8, 8, false);
    Physics::IgnoreLayerCollision(8, 10, true);
    Physics::IgnoreLayerCollision(0, 10, true);
    Physics::IgnoreLayerCollision(10, 10, false);
}

void MoveTrain::Start() {
    power = 80;
    if (contract::TrainTable::Get(engine::PlayerPrefs::GetInt("SelTrain")).light) {
        power = 40;
        engine::Debug::Log("Power " + std::to_string(power));
    }
    if (!isCustomAI) {
        if (engine::GameObject* gm = engine::GameObject::Find("GameManager"))
            Controller = gm->GetComponent<EngineController>();
    }
    rb = GetComponent<engine::Rigidbody>();
    TempBoolForSpeed = true;
    TempBoolForSpeed2 = false;
    TempBoolForSpeed3 = false;
    if (rb) {
        rb->maxAngularVelocity = 50;
        rb->angularDrag = 0.8f;
    }
    ApplyTrainLayerRules();
}

void MoveTrain::FixedUpdate() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    if (isCustomAI) {
        TrainSpeed = kAiTorque;
        body->mass = 1.5f;
        body->drag = 1;
        body->AddRelativeTorque({TrainSpeed, 0, 0});
        return;
    }
    EngineController* gm = Controller.get();
    if (!gm) return;
    const contract::DriverControls& controls = gm->Controls;
    if (controls.brake) {
        TrainSpeed = 0;
        if (body->drag < kBrakeDragLimit) {
            body->mass = kBrakeMass;
            body->drag = std::min(kBrakeDragLimit, body->drag + kBrakeDragPerSecond * engine::Time::fixedDeltaTime());
            TempBoolForSpeed = true;
            TempBoolForSpeed2 = false;
            TempBoolForSpeed3 = false;
        }
        return;
    }
    const float accel = controls.throttle();
    TrainSpeed = accel * float(power);
    if (body->mass != kDriveMass) body->mass = kDriveMass;
    body->drag = accel == 1.0f ? 0.0f : 7.0f * (2.0f - 1.8f * accel);
    const TrainSelfControll* tracker = Scont.get();
    if (tracker && CanDrive && tracker->CurSpeed < tracker->MaxSpeed) body->AddRelativeTorque({TrainSpeed, 0, 0});
}

void MoveTrain::FreezTrain() {
    if (!rb) return;
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
}

void MoveTrain::unFreezTrain() {
    if (rb) rb->constraints = engine::RigidbodyConstraints::None;
}

void MoveTrain::LimitedFreez() {
    if (!rb) return;
    rb->drag = 10;
    rb->angularDrag = 10;
}

}  // namespace game
