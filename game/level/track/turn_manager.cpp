#include "game/level/track/turn_manager.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/track/train_front.h"

namespace game {

RR_REGISTER(TurnManager) {
    r.Field("LeftTrack", &TurnManager::LeftTrack);
    r.Field("RightTrack", &TurnManager::RightTrack);
    r.Field("DefaultLeft", &TurnManager::DefaultLeft);
    r.Field("TargetisLeft", &TurnManager::TargetisLeft);
}

void SetCollidersUnder(engine::Transform* root, bool enabled) {
    if (!root) return;
    for (engine::Collider* c : root->gameObject()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(enabled);
}

void TurnManager::open(bool left) {
    SetCollidersUnder(left ? RightTrack.get() : LeftTrack.get(), false);
    SetCollidersUnder(left ? LeftTrack.get() : RightTrack.get(), true);
}

void TurnManager::Start() { open(DefaultLeft); }

void TurnManager::OnTriggerStay(engine::Collider* other) {
    if (!IsTrainFront(other)) return;
    const EngineController* gm = EngineController::instance.get();
    if (!gm) return;
    if (gm->Controls.left()) open(true);
    if (gm->Controls.right()) {
        engine::Debug::LogDebug("TurnRight");
        open(false);
    }
}

}  // namespace game
