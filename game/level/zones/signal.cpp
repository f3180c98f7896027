#include "game/level/zones/signal.h"

#include "game/level/zones/gate_swing.h"

namespace game {

RR_REGISTER(Signal) {
    r.Field("RedLight", &Signal::RedLight);
    r.Field("GreenLight", &Signal::GreenLight);
    r.Field("FineTrigger", &Signal::FineTrigger);
    r.Field("Gate", &Signal::Gate);
    r.Op("Stop", &Signal::Stop);
    r.Op("Go", &Signal::Go);
}

namespace {

void SetLampShown(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void Signal::Start() { SetLampShown(RedLight, false); }

void Signal::Stop() {
    SetLampShown(RedLight, true);
    SetLampShown(GreenLight, false);
    SetLampShown(FineTrigger, true);
    SwingGate(Gate, 0);
}

void Signal::Go() {
    SetLampShown(RedLight, false);
    SetLampShown(GreenLight, true);
    SetLampShown(FineTrigger, false);
    SwingGate(Gate, 90);
}

}  // namespace game
