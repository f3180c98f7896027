#pragma once
// Drawing screen pictures by code: signed distances of simple shapes (negative inside, in
// pixels), their coverage, and a picture filled pixel by pixel from a colour function.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/texture.h"

namespace content::sdf {

float cover(float d);
float circle(glm::vec2 p, glm::vec2 c, float r);
float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
inline float unite(float a, float b) { return a < b ? a : b; }
inline float cut(float a, float b) { return a > -b ? a : -b; }

// A w x h picture (y down) whose pixel centres take `colour`, clamped to 0..1. The pixels are
// made when the picture is first uploaded, so `colour` is kept until then: it must hold copies
// of what it reads, not references.
engine::Sprite picture(const std::string& name, int w, int h, const std::function<glm::vec4(glm::vec2)>& colour);

}  // namespace content::sdf
