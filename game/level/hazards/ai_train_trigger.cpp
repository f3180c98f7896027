#include "game/level/hazards/ai_train_trigger.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/level/track/train_front.h"
#include "game/level/track/turn_manager.h"

namespace game {

RR_REGISTER(AiTrainTrigger) {
    r.Field("Train", &AiTrainTrigger::Train);
    r.Field("Signal", &AiTrainTrigger::Signal);
    r.Field("type", &AiTrainTrigger::type);
    r.Field("SecAITrain", &AiTrainTrigger::SecAITrain);
    r.Field("ExtraTracks", &AiTrainTrigger::ExtraTracks);
}

namespace {
void TellSignal(const engine::Handle<engine::GameObject>& signal, const char* message) {
    if (signal && signal->activeInHierarchy()) signal->SendMessage(message);
}
}  // namespace

void AiTrainTrigger::OnTriggerEnter(engine::Collider* other) {
    switch (type) {
        case 0:
            if (!IsTrainFront(other)) return;
            if (Train) {
                Train->SetActive(true);
                Train->BroadcastMessage("StartTrain");
            }
            TellSignal(Signal, "Stop");
            break;
        case 1:
            if (!IsNamed(other, "AIFront")) return;
            if (Train) engine::Destroy(Train.get());
            break;
        case 2:
            if (!IsNamed(other, "AIBack")) return;
            engine::Debug::LogDebug("Crossed");
            TellSignal(Signal, "Go");
            if (SecAITrain) SecAITrain->BroadcastMessage("StartTrain");
            if (!ExtraTracks.empty()) {
                if (ExtraTracks[0]) SetCollidersUnder(ExtraTracks[0]->transform(), true);
                if (ExtraTracks.size() > 1 && ExtraTracks[1]) SetCollidersUnder(ExtraTracks[1]->transform(), false);
            }
            break;
        default:
            break;
    }
}

}  // namespace game
