#pragma once
// The 3D points lever in the cab: dragged sideways it sets the points; it keeps its side.
#include "engine/core/mono_behaviour.h"
#include "engine/render/components.h"
#include "game/level/controller/engine_controller.h"

namespace game {

class TurnLiver : public engine::MonoBehaviour {
    RR_COMPONENT(TurnLiver, engine::MonoBehaviour)
public:
    engine::Handle<engine::Camera> Cam;
    bool dragging = false;
    float direction = 0;  // screen widths
    float firstPos = 0;
    float curPos = 0;
    engine::Handle<EngineController> Controller;

    void Start() override;
    void Update() override;
    void ResetTurnLiver();
    // Throws the lever to one side and sets the points (a finger's drag, or a key).
    void Throw(bool isLeft);
};

}  // namespace game
