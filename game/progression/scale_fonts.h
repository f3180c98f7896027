#pragma once
// Sizes and places a screen text from the screen's width, in every immediate-mode pass.
#include <glm/glm.hpp>

#include "engine/core/mono_behaviour.h"

namespace game {

class ScaleFonts : public engine::MonoBehaviour {
    RR_COMPONENT(ScaleFonts, engine::MonoBehaviour)
public:
    float ratio = 10;
    glm::vec2 offset{0.0f};  // fractions of the screen

    void OnGUI() override;
};

}  // namespace game
