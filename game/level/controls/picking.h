#pragma once
// How the cab's 3D controls tell that a touch picked them.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/components.h"

namespace game {

// The camera of the object tagged "DriverCam", or null.
engine::Camera* FindDriverCam();
// The first collider hit by the ray from `cam` through the screen point belongs to an object
// named like `self`, and the point is not on the on-screen driving controls.
bool PicksObject(const engine::Camera* cam, glm::vec2 screen, const engine::GameObject* self);

}  // namespace game
