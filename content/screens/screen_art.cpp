#include "content/screens/screen_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "content/screens/sdf_draw.h"

namespace content::art {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace content::sdf;

using Shape = std::function<float(vec2)>;

engine::Sprite plain(const std::string& name, const Shape& shape) {
    return picture(name, 64, 64, [shape](vec2 p) { return vec4(1, 1, 1, cover(shape(p))); });
}

engine::Sprite badge(const std::string& name, vec4 background, const Shape& symbol) {
    return picture(name, 96, 96, [background, symbol](vec2 p) {
        const float disc = cover(circle(p, {48, 48}, 45));
        const float rim = cover(-(circle(p, {48, 48}, 45) + 4)) ;
        const float shade = 0.82f + 0.18f * (1 - p.y / 96);
        vec3 c = vec3(background) * shade;
        c = glm::mix(c * 0.75f, c, rim);
        const float mark = cover(symbol((p - vec2(48)) / 1.5f + vec2(32)) * 1.5f);
        c = glm::mix(c, vec3(1), mark);
        return vec4(c, disc);
    });
}

float hash(int x, int y) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Sky from `top` to `horizon`, two ranges of hills, and a double track running to a vanishing
// point; `sun` adds a low sun.
engine::Sprite backdrop(const std::string& name, vec3 top, vec3 horizon, vec3 farHill, vec3 nearHill, bool sun) {
    const int w = 640, h = 400;
    const vec2 vanish(330, 238);
    return picture(name, w, h, [=](vec2 p) {
        const float y = p.y / h;  // 0 top
        vec3 c = glm::mix(top, horizon, std::pow(std::clamp(y / 0.6f, 0.0f, 1.0f), 1.4f));
        if (sun) {
            float d = glm::length(p - vec2(470, 215));
            c += vec3(1.0f, 0.75f, 0.4f) * (std::exp(-d / 60.0f) * 0.45f);
            c = glm::mix(c, vec3(1.0f, 0.93f, 0.75f), cover(d - 26));
        }
        // Stars high in a dark sky.
        if (!sun && y < 0.4f && hash(int(p.x), int(p.y)) > 0.9985f) c = vec3(1);
        const float far = 232 - 26 * std::sin(p.x * 0.011f) - 14 * std::sin(p.x * 0.031f + 1.3f);
        if (p.y > far) c = glm::mix(farHill, farHill * 0.85f, std::clamp((p.y - far) / 40, 0.0f, 1.0f));
        const float nearTop = 262 - 20 * std::sin(p.x * 0.007f + 2.0f) - 8 * std::sin(p.x * 0.023f);
        if (p.y > nearTop) {
            float g = std::clamp((p.y - nearTop) / 140, 0.0f, 1.0f);
            c = glm::mix(nearHill, nearHill * 1.25f, g) * (0.92f + 0.08f * hash(int(p.x) / 3, int(p.y) / 3));
        }
        // The line: ballast, sleepers and two rails converging on the vanishing point.
        if (p.y > vanish.y) {
            const float t = (p.y - vanish.y) / (h - vanish.y);  // 0 far, 1 near
            const float half = 8 + 200 * t;
            const float dx = p.x - vanish.x;
            if (std::abs(dx) < half * 1.25f) c = glm::mix(c, vec3(0.42f, 0.38f, 0.34f), 0.9f);
            const float depth = 1.0f / (t + 0.05f);
            if (std::abs(dx) < half * 1.05f && std::fmod(depth * 3.0f, 1.0f) < 0.35f) c = vec3(0.30f, 0.22f, 0.16f);
            for (float side : {-0.75f, 0.75f}) {
                float rail = std::abs(dx - side * half);
                float wdt = 0.6f + 3.0f * t;
                if (rail < wdt) c = glm::mix(vec3(0.55f, 0.56f, 0.6f), vec3(0.85f), rail < wdt * 0.4f ? 0.6f : 0.0f);
            }
        }
        return vec4(c, 1);
    });
}

}  // namespace

engine::Sprite MenuBackdrop() {
    return backdrop("MenuBackdrop", {0.16f, 0.33f, 0.62f}, {0.98f, 0.72f, 0.45f}, {0.36f, 0.42f, 0.52f},
                    {0.22f, 0.40f, 0.20f}, true);
}

engine::Sprite LoadingBackdrop() {
    return backdrop("LoadingBackdrop", {0.03f, 0.05f, 0.14f}, {0.30f, 0.22f, 0.38f}, {0.14f, 0.14f, 0.22f},
                    {0.08f, 0.14f, 0.10f}, false);
}

engine::Sprite RoundPanel(vec2 size) {
    // Half resolution: the panel is smooth, and big panels stay cheap to draw.
    const int w = std::max(8, int(size.x / 2)), h = std::max(8, int(size.y / 2));
    const vec2 c(w / 2.0f, h / 2.0f), half = c - vec2(1);
    const float round = std::min({12.0f, half.x, half.y});
    return picture("RoundPanel", w, h, [=](vec2 p) {
        const float d = box(p, c, half, round);
        const float rim = cover(-(d + 2));
        const float light = 1.0f - 0.16f * (p.y / float(h));
        return vec4(vec3(light * glm::mix(0.72f, 1.0f, rim)), cover(d));
    });
}

engine::Sprite Coin() {
    return picture("Coin", 64, 64, [](vec2 p) {
        const float d = circle(p, {32, 32}, 29);
        vec3 c = glm::mix(vec3(0.80f, 0.52f, 0.08f), vec3(1.0f, 0.84f, 0.25f), cover(circle(p, {32, 32}, 23)));
        c = glm::mix(c, vec3(1.0f, 0.95f, 0.6f), cover(circle(p, {26, 24}, 7)) * 0.6f);
        c = glm::mix(c, vec3(0.80f, 0.52f, 0.08f), cover(box(p, {32, 32}, {3, 12}, 1)));
        return vec4(c, cover(d));
    });
}

engine::Sprite GearBadge() {
    return badge("GearBadge", {0.35f, 0.40f, 0.50f, 1}, [](vec2 p) {
        const vec2 q = p - vec2(32);
        const float a = std::atan2(q.y, q.x);
        const float r = 20 + 5 * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
        return std::max(glm::length(q) - r, 8 - glm::length(q));
    });
}

engine::Sprite TrophyBadge() {
    return badge("TrophyBadge", {0.85f, 0.55f, 0.10f, 1}, [](vec2 p) {
        float cup = std::max(box(p, {32, 24}, {14, 12}, 4), -box(p, {32, 10}, {20, 4}));
        float stem = box(p, {32, 40}, {3, 6});
        float base = box(p, {32, 50}, {11, 3}, 1);
        return std::min({cup, stem, base});
    });
}

engine::Sprite ListBadge() {
    return badge("ListBadge", {0.20f, 0.60f, 0.35f, 1}, [](vec2 p) {
        return std::min({box(p, {32, 18}, {16, 3}, 2), box(p, {32, 32}, {16, 3}, 2), box(p, {32, 46}, {16, 3}, 2)});
    });
}

engine::Sprite GamesBadge() {
    return badge("GamesBadge", {0.55f, 0.30f, 0.75f, 1}, [](vec2 p) {
        return std::min({box(p, {22, 22}, {7, 7}, 2), box(p, {42, 22}, {7, 7}, 2), box(p, {22, 42}, {7, 7}, 2),
                         box(p, {42, 42}, {7, 7}, 2)});
    });
}

engine::Sprite SoundBadge(bool on) {
    return badge(on ? "SoundOn" : "SoundOff", on ? vec4(0.15f, 0.55f, 0.85f, 1) : vec4(0.55f, 0.25f, 0.25f, 1), [on](vec2 p) {
        float speaker = std::min(box(p, {18, 32}, {5, 7}), triangle(p, {18, 32}, {32, 14}, {32, 50}));
        if (on) {
            float waves = std::min(std::abs(circle(p, {30, 32}, 12)) - 2, std::abs(circle(p, {30, 32}, 20)) - 2);
            waves = std::max(waves, 36 - p.x);
            return std::min(speaker, waves);
        }
        float cross = std::min(segment(p, {38, 24}, {52, 40}, 2.5f), segment(p, {52, 24}, {38, 40}, 2.5f));
        return std::min(speaker, cross);
    });
}

engine::Sprite CloseBadge() {
    return badge("CloseBadge", {0.75f, 0.22f, 0.22f, 1}, [](vec2 p) {
        return std::min(segment(p, {20, 20}, {44, 44}, 4), segment(p, {44, 20}, {20, 44}, 4));
    });
}

engine::Sprite Tick() {
    return plain("Tick", [](vec2 p) { return std::min(segment(p, {14, 34}, {27, 47}, 5), segment(p, {27, 47}, {51, 17}, 5)); });
}

engine::Sprite Gift() {
    return plain("Gift", [](vec2 p) {
        float body = box(p, {32, 40}, {20, 16}, 2);
        float lid = box(p, {32, 22}, {23, 5}, 2);
        float gaps = std::min(box(p, {32, 32}, {2.5f, 30}), box(p, {32, 28}, {30, 1.5f}));
        float bow = std::min(circle(p, {25, 12}, 6), circle(p, {39, 12}, 6));
        return std::min(std::max(std::min(body, lid), -gaps), bow);
    });
}

engine::Sprite PlayArrow() {
    return plain("PlayArrow", [](vec2 p) { return triangle(p, {18, 10}, {18, 54}, {54, 32}) - 2; });
}

}  // namespace content::art
