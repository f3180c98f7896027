#include "game/level/track/turn_indicator.h"

#include "game/level/controller/engine_controller.h"
#include "game/level/track/train_front.h"

namespace game {

RR_REGISTER(TurnIndicator) {
    r.Field("isLeft", &TurnIndicator::isLeft);
    r.Field("HoldWhile", &TurnIndicator::HoldWhile);
}

void TurnIndicator::OnTriggerEnter(engine::Collider* other) {
    if (!IsTrainFront(other)) return;
    if (EngineController* gm = EngineController::instance.get()) gm->indicateTurn(isLeft);
    holding_ = bool(HoldWhile);
}

void TurnIndicator::LateUpdate() {
    if (!holding_) return;
    EngineController* gm = EngineController::instance.isLive() ? EngineController::instance.get() : nullptr;
    if (!gm) return;
    if (!HoldWhile || !HoldWhile->activeInHierarchy()) {
        holding_ = false;
        gm->hideIndicators();
        return;
    }
    const size_t which = isLeft ? 0 : 1;
    if (which < gm->TurnIndicators.size())
        if (engine::GameObject* arrow = gm->TurnIndicators[which].get(); arrow && !arrow->activeSelf()) arrow->SetActive(true);
}

}  // namespace game
