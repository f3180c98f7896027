#include "game/level/controls/picking.h"

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace game {

engine::Camera* FindDriverCam() {
    engine::GameObject* go = engine::GameObject::FindWithTag("DriverCam");
    return go ? go->GetComponent<engine::Camera>() : nullptr;
}

bool PicksObject(const engine::Camera* cam, glm::vec2 screen, const engine::GameObject* self) {
    if (!cam || !self) return false;
    // A widget under the finger has the touch: the on-screen controls lie over the cab.
    if (engine::UI::installed() && engine::UI::Raycast(screen)) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit)) return false;
    const engine::GameObject* go = hit.gameObject();
    return go && go->name == self->name;
}

}  // namespace game
