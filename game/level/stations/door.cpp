#include "game/level/stations/door.h"

#include "engine/core/log.h"

namespace game {

RR_REGISTER(Door) {
    r.Field("Anim", &Door::Anim);
    r.Op("OpenDoor", &Door::OpenDoor);
    r.Op("CloseDoor", &Door::CloseDoor);
}

void Door::Awake() {
    Anim = GetComponent<engine::Animator>();
    if (!Anim) Anim = GetComponentInChildren<engine::Animator>(true);
}

void Door::OpenDoor() {
    engine::Debug::LogDebug("Open");
    if (Anim) Anim->SetTrigger("Open");
}

void Door::CloseDoor() {
    if (Anim) Anim->SetTrigger("Close");
}

}  // namespace game
