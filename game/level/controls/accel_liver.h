#pragma once
// The 3D throttle lever in the cab: picked through the cab camera and pushed up or pulled down.
// Left alone it stands where the throttle is, whichever control set it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/components.h"
#include "game/level/controller/engine_controller.h"

namespace game {

class AccelLiver : public engine::MonoBehaviour {
    RR_COMPONENT(AccelLiver, engine::MonoBehaviour)
public:
    float speed = 0.1f;  // degrees per frame while the finger moves
    bool dragging = false;
    float direction = 0;  // finger travel in screen heights
    glm::vec3 rotationAxis{0.0f};
    float firstPos = 0;
    float curPos = 0;
    float min = 0;
    float max = 0;
    float rotationX = 0;
    float rot = 0;
    glm::quat originalRotation{1, 0, 0, 0};
    float initRot = 0;
    engine::Handle<EngineController> Controller;
    engine::Handle<engine::Camera> Cam;
    engine::Handle<engine::Animator> anim;
    // The lever is live (the cab view). Hides Behaviour::enabled() inside this class on purpose:
    // the controller sets and clears this flag by name.
    static inline bool enabled = false;

    void Awake() override;
    void Update() override;
    void RepositionLiver();
    // Moves the lever at once by `share` of its range from the throttle the controls hold and
    // drives with it (the keyboard's throttle keys); releases the brake as taking the lever does.
    void Step(float share);
    // The lever's own throttle, its angle's share of its range (reported as "AccelValue").
    float AccelValue() const;
};

}  // namespace game
