#include "game/level/controls/picking.h"

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/level/controller/engine_controller.h"

namespace game {

engine::Camera* FindDriverCam() {
    engine::GameObject* go = engine::GameObject::FindWithTag("DriverCam");
    return go ? go->GetComponent<engine::Camera>() : nullptr;
}

bool PicksObject(const engine::Camera* cam, glm::vec2 screen, const engine::GameObject* self) {
    if (!cam || !self) return false;
    // A press on the on-screen controls (which lie over the cab, live in every view) is theirs.
    if (engine::UI::installed())
        if (engine::GameObject* widget = engine::UI::Raycast(screen)) {
            const EngineController* gm = EngineController::instance.get();
            const engine::GameObject* panel = gm ? gm->UIControlles.get() : nullptr;
            if (panel && (widget == panel || widget->transform()->IsChildOf(panel->transform()))) return false;
        }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit)) return false;
    const engine::GameObject* go = hit.gameObject();
    return go && go->name == self->name;
}

}  // namespace game
