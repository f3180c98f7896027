#include "game/level/zones/fine_trigger.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/review/run_recorder.h"

namespace game {

RR_REGISTER(FineTrigger) {}

void FineTrigger::OnTriggerEnter(engine::Collider* other) {
    if (punished_ || !other || other->gameObject()->name != "EngineCollider") return;
    EngineController* gm = EngineController::instance.get();
    if (!gm || !EngineController::instance.isLive()) return;
    punished_ = true;
    engine::Debug::LogDebug("SignalCrossed");
    RunRecorder::SignalRun(-100);
    gm->ScoreXP(-100, "XpSignalCrossed", "Signal Crossed \"{0}");
    engine::Destroy(this);
}

}  // namespace game
