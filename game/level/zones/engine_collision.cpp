#include "game/level/zones/engine_collision.h"

#include "engine/physics/collider.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/review/run_recorder.h"
#include "game/level/zones/speed_zone.h"

namespace game {

RR_REGISTER(EngineCollision) { r.Field("Cont", &EngineCollision::Cont); }

void EngineCollision::Start() { Cont = EngineController::instance.get(); }

void EngineCollision::OnTriggerEnter(engine::Collider* other) {
    if (!other || !Cont) return;
    engine::GameObject* zone = other->gameObject();
    if (zone->CompareTag("SpeedZone")) {
        if (auto* sign = zone->GetComponent<SpeedZone>()) {
            Cont->updateSpeedLimit(sign->Limit);
            // The board stays standing when its trigger goes.
            if (sign->Board) sign->Board->transform()->SetParent(nullptr);
        }
        zone->SetActive(false);
    } else if (zone->CompareTag("XPTrigger")) {
        // Said on the banner, so a checkpoint passed a little fast never costs XP unseen.
        const bool over = Cont->Speed > Cont->curSpeedLimit + 1;
        const int xp = over ? -8 : (Cont->CurLevel <= 10 ? 5 : 10);
        RunRecorder::Checkpoint(Cont->Speed, Cont->curSpeedLimit, xp);
        if (over) {
            Cont->ScoreXP(xp, "XpCheckpointOver", "{0} Over the speed limit");
        } else {
            Cont->ScoreXP(xp, "XpCheckpointKept", "{0} Within the speed limit");
        }
        zone->SetActive(false);
    }
}

}  // namespace game
