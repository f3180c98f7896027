#pragma once
// The sky dome's GLSL ES 3.00 program, "Sky": scattered sunlight from the coefficients the dome's
// manager sets on the material, the sun's disk and glow, and two drifting cloud layers.
#include <string>

namespace game {

extern const std::string kSkyVertexShader;
extern const std::string kSkyFragmentShader;

// Registers the program with the renderer under "Sky"; registering again changes nothing.
void RegisterSkyShader();

}  // namespace game
