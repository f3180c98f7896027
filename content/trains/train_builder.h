#pragma once
// A player train built by code: a rail-bound assembly (engine body, coaches, wheel sets) carrying
// the driving components with the values a scene editor would hold, the cab with its 3D
// controls, dashboard and help arrows, the doors and passengers, the view cameras, the action
// camera and its two camera paths.
#include <vector>

#include "content/trains/train_catalog.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"

namespace engine {
class Collider;
class TrackSegment;
}

namespace content {

// Turns a car's drawn wheel sets with its speed along the line.
class WheelSpinner : public engine::MonoBehaviour {
    RR_COMPONENT(WheelSpinner, engine::MonoBehaviour)
public:
    std::vector<engine::Handle<engine::Transform>> wheels;
    float radius = 0.5f;
    void LateUpdate() override;

private:
    float angle_ = 0;
};

// The cab's controls can only be reached through the cab camera, so their colliders are only in
// the physics world while that camera is on (every collider on a moving train costs each step).
class CabControlsLive : public engine::MonoBehaviour {
    RR_COMPONENT(CabControlsLive, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> cabCamera;
    std::vector<engine::Handle<engine::Collider>> controls;
    // Both: a view switched anywhere in the frame (a button, a scheduled hand-back) is caught
    // before the next frame's touches are read.
    void Update() override { refresh(); }
    void LateUpdate() override { refresh(); }

private:
    void refresh();
};

// What a scene needs to find again; every reference also sits in the components' fields.
struct TrainObjects {
    engine::GameObject* root = nullptr;
    engine::GameObject* engineBody = nullptr;
    engine::GameObject* front = nullptr;  // "EngineCollider"
    engine::GameObject* cabCamera = nullptr;
};

// Builds train `number` under `parent`, its root standing on `segment` at `distance` (the front
// of the train just short of that point plus its length). Left active; the level builder
// deactivates it, as the level controller expects.
TrainObjects BuildPlayerTrain(int number, engine::Transform* parent, engine::TrackSegment* segment, float distance);

// Train `number`'s locomotive for show (the showroom): its body, glazing and wheel sets under
// `parent`, centred on the parent with the nose at +z; no bodies, colliders or controls.
engine::GameObject* BuildTrainModel(int number, engine::Transform* parent);

// Length from the train root (rear buffer) to the front of "EngineCollider".
float TrainLength(int number);

}  // namespace content
