#include "game/level/stations/door_relays.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game::door_relays {

void OpenAllDoors(engine::GameObject* train) {
    if (!train) return;
    train->BroadcastMessage("OpenDoor");
    train->BroadcastMessage("StepIn");
}

void CloseAllDoors(engine::GameObject* train) {
    if (!train) return;
    train->BroadcastMessage("CloseDoor");
}

void DropThem(engine::GameObject* train) {
    engine::Debug::LogDebug("dROPPING");
    if (!train) return;
    train->BroadcastMessage("OpenDoor");
    train->BroadcastMessage("StepOut");
}

}  // namespace game::door_relays
