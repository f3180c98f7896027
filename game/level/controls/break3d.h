#pragma once
// The 3D brake handle in the cab: brakes while the finger holds it.
#include "engine/anim/animator.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/components.h"
#include "game/level/controller/engine_controller.h"

namespace game {

class Break3D : public engine::MonoBehaviour {
    RR_COMPONENT(Break3D, engine::MonoBehaviour)
public:
    engine::Handle<EngineController> Controller;
    engine::Handle<EngineController> controller;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Camera> Cam;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The handle taken (picked by a finger, or a key) and let go.
    void Hold();
    void LetGo();
};

}  // namespace game
