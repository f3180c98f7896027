#include "content/screens/sdf_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace content::sdf {

using glm::vec2;
using glm::vec4;

float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float box(vec2 p, vec2 c, vec2 half, float round) {
    vec2 q = glm::abs(p - c) - half + vec2(round);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    auto edge = [&](vec2 u, vec2 v) {
        vec2 n = glm::normalize(vec2(v.y - u.y, u.x - v.x));
        return glm::dot(p - u, n);
    };
    float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return s > 0 ? std::max({edge(a, b), edge(b, c), edge(c, a)}) : std::max({edge(a, c), edge(c, b), edge(b, a)});
}

engine::Sprite picture(const std::string& name, int w, int h, const std::function<vec4(vec2)>& colour) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    // Only the renderer reads it: once uploaded its pixels are freed (made again for a new context).
    t->keepCpuCopy = false;
    // Drawn when first uploaded: a run that never draws makes none of its pixels.
    t->Defer(w, h, [colour](engine::Texture& tex) {
        std::uint8_t* p = tex.pixels.data();
        for (int y = 0; y < tex.height; ++y)
            for (int x = 0; x < tex.width; ++x, p += 4) {
                const vec4 c = glm::clamp(colour(vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f) * 255.0f;
                p[0] = std::uint8_t(std::lround(c.r));
                p[1] = std::uint8_t(std::lround(c.g));
                p[2] = std::uint8_t(std::lround(c.b));
                p[3] = std::uint8_t(std::lround(c.a));
            }
    });
    engine::Sprite s;
    s.texture = t;
    s.name = name;
    return s;
}

}  // namespace content::sdf
