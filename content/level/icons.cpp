#include "content/level/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace content::icons {
namespace {

constexpr int kSize = 64;

// Coverage from a signed distance (negative inside), softened over about a pixel.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0) {
    glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// A triangle as the intersection of three half-planes, either winding.
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 u, glm::vec2 v) {
        glm::vec2 n = glm::normalize(glm::vec2(v.y - u.y, u.x - v.x));
        return glm::dot(p - u, n);
    };
    float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return s > 0 ? std::max({edge(a, b), edge(b, c), edge(c, a)}) : std::max({edge(a, c), edge(c, b), edge(b, a)});
}
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

using Shape = std::function<float(glm::vec2)>;

// A w x h picture, each pixel's colour from its centre (y down), made when first uploaded
// (`colour` is kept until then, so it holds copies, not references).
engine::Sprite picture(const std::string& name, int w, int h, const std::function<glm::vec4(glm::vec2)>& colour) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    // Only the renderer reads it: once uploaded its pixels are freed (made again for a new context).
    t->keepCpuCopy = false;
    // Drawn when first uploaded: a run that never draws makes none of its pixels.
    t->Defer(w, h, [colour](engine::Texture& tex) {
        std::uint8_t* p = tex.pixels.data();
        for (int y = 0; y < tex.height; ++y)
            for (int x = 0; x < tex.width; ++x, p += 4) {
                const glm::vec4 c = glm::clamp(colour(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f) * 255.0f;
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

engine::Sprite plain(const std::string& name, const Shape& shape) {
    return picture(name, kSize, kSize, [shape](glm::vec2 p) { return glm::vec4(1, 1, 1, cover(shape(p))); });
}

// A coloured disc with a white symbol on it, the symbol at 62 % of the disc.
engine::Sprite badge(const std::string& name, glm::vec4 background, const Shape& symbol) {
    return picture(name, kSize, kSize, [background, symbol](glm::vec2 p) {
        const float disc = cover(circle(p, {32, 32}, 30));
        const float mark = cover(symbol((p - glm::vec2(32)) / 0.62f + glm::vec2(32)) * 0.62f);
        return glm::vec4(glm::mix(glm::vec3(background), glm::vec3(1.0f), mark), disc * glm::mix(background.a, 1.0f, mark));
    });
}

float cameraShape(glm::vec2 p, int view) {
    float body = box(p, {27, 28}, {17, 12}, 3);
    float lens = triangle(p, {44, 28}, {58, 18}, {58, 38});
    float d = cut(unite(body, lens), circle(p, {27, 28}, 6));
    // One dot per view below the camera, so every view's face differs.
    const int dots = view + 1;
    const float span = 6.0f * float(dots - 1);
    for (int i = 0; i < dots; ++i) d = unite(d, circle(p, {32 - span / 2 + 6.0f * i, 52}, 2.3f));
    return d;
}

float doorOpenShape(glm::vec2 p) {
    float frame = cut(box(p, {32, 34}, {20, 24}), box(p, {32, 36}, {16, 22}));
    float left = triangle(p, {10, 34}, {20, 26}, {20, 42});
    float right = triangle(p, {54, 34}, {44, 26}, {44, 42});
    float leaves = unite(box(p, {24, 36}, {3, 18}), box(p, {40, 36}, {3, 18}));
    return unite(unite(frame, leaves), unite(left, right));
}

float doorCloseShape(glm::vec2 p) {
    float frame = cut(box(p, {32, 34}, {20, 24}), box(p, {32, 36}, {16, 22}));
    float leaves = unite(box(p, {24.5f, 36}, {7.5f, 22}), box(p, {39.5f, 36}, {7.5f, 22}));
    float gap = box(p, {32, 36}, {0.8f, 22});
    float arrows = unite(triangle(p, {29, 34}, {21, 27}, {21, 41}), triangle(p, {35, 34}, {43, 27}, {43, 41}));
    return unite(frame, cut(cut(leaves, gap), arrows));
}

float hornShape(glm::vec2 p) {
    float bell = triangle(p, {14, 32}, {46, 14}, {46, 50});
    float mouth = box(p, {48, 32}, {3, 19}, 1);
    float stem = box(p, {12, 32}, {5, 5}, 1);
    float wave = std::max(std::abs(circle(p, {46, 32}, 14)) - 1.6f, 52 - p.x);
    return unite(unite(bell, mouth), unite(stem, wave));
}

float brakeShape(glm::vec2 p) {
    float ring = std::abs(circle(p, {32, 32}, 21)) - 3.5f;
    float bang = unite(box(p, {32, 27}, {3, 11}, 1.5f), circle(p, {32, 44}, 3.2f));
    return unite(ring, bang);
}

float pauseShape(glm::vec2 p) { return unite(box(p, {24, 32}, {5, 18}, 2), box(p, {40, 32}, {5, 18}, 2)); }

float arrowShape(glm::vec2 p, bool left) {
    if (left) p.x = 64 - p.x;
    return unite(triangle(p, {58, 32}, {34, 10}, {34, 54}), box(p, {22, 32}, {14, 8}));
}

const glm::vec4 kDark(0.10f, 0.12f, 0.16f, 0.85f);

}  // namespace

engine::Sprite Disc() {
    return plain("Disc", [](glm::vec2 p) { return circle(p, {32, 32}, 30); });
}
engine::Sprite Panel() {
    return plain("Panel", [](glm::vec2 p) { return box(p, {32, 32}, {31, 31}, 12); });
}
engine::Sprite Knob() {
    return plain("Knob", [](glm::vec2 p) { return box(p, {32, 32}, {28, 20}, 10); });
}
engine::Sprite Arrow(bool left) {
    return plain(left ? "ArrowLeft" : "ArrowRight", [left](glm::vec2 p) { return arrowShape(p, left); });
}

engine::Sprite CameraView(int view) {
    view = std::clamp(view, 0, 8);
    return badge("Cam" + std::to_string(view), kDark, [view](glm::vec2 p) { return cameraShape(p, view); });
}
engine::Sprite DoorOpen() { return badge("DoorOpen", {0.1f, 0.6f, 0.3f, 0.95f}, doorOpenShape); }
engine::Sprite DoorClose() { return badge("DoorClose", {0.8f, 0.4f, 0.1f, 0.95f}, doorCloseShape); }
engine::Sprite Horn() { return badge("Horn", {0.85f, 0.55f, 0.1f, 0.92f}, hornShape); }
engine::Sprite Brake() { return badge("Brake", {0.8f, 0.12f, 0.1f, 0.92f}, brakeShape); }
engine::Sprite Pause() { return badge("Pause", kDark, pauseShape); }

engine::Sprite LimitSign() {
    return picture("LimitSign", kSize, kSize, [](glm::vec2 p) {
        const float disc = cover(circle(p, {32, 32}, 30));
        const float ring = cover(std::abs(circle(p, {32, 32}, 26)) - 4.5f);
        return glm::vec4(glm::mix(glm::vec3(1.0f), glm::vec3(0.86f, 0.1f, 0.1f), ring), disc);
    });
}

engine::Sprite PointsTrack() {
    return picture("PointsTrack", 4 * kSize, kSize, [](glm::vec2 p) {
        const float bar = cover(box(p, {128, 32}, {127, 31}, 14));
        const float marks = std::max(cover(arrowShape((p - glm::vec2(24, 16)) * 2.0f, true) / 2.0f),
                                     cover(arrowShape((p - glm::vec2(200, 16)) * 2.0f, false) / 2.0f));
        return glm::vec4(glm::mix(glm::vec3(kDark), glm::vec3(0.8f), marks), glm::mix(kDark.a * bar, 0.9f, marks));
    });
}

engine::Sprite SpeedPanel() {
    // 300 x 120 canvas units; the sign's centre 60 units in from the right.
    return picture("SpeedPanel", 250, 100, [](glm::vec2 p) {
        const float panel = cover(box(p, {125, 50}, {124, 49}, 20));
        const glm::vec2 c(200, 50);
        const float disc = cover(circle(p, c, 38));
        const float ring = cover(std::abs(circle(p, c, 33)) - 5.5f);
        glm::vec3 rgb = glm::mix(glm::vec3(kDark), glm::vec3(1.0f), disc);
        rgb = glm::mix(rgb, glm::vec3(0.86f, 0.1f, 0.1f), ring * disc);
        return glm::vec4(rgb, std::max(panel * kDark.a, disc));
    });
}

engine::Sprite XpPanel() {
    // 180 x 46 canvas units: a star where a label would be.
    return picture("XpPanel", 180, 46, [](glm::vec2 p) {
        const float panel = cover(box(p, {90, 23}, {89, 22}, 14));
        // A five-pointed star as the union of its triangles round the centre.
        const glm::vec2 c(30, 23);
        float star = 1e9f;
        for (int k = 0; k < 5; ++k) {
            const float a = glm::radians(-90.0f + 72.0f * k);
            const float l = glm::radians(-90.0f + 72.0f * k - 36.0f), r = glm::radians(-90.0f + 72.0f * k + 36.0f);
            const glm::vec2 tip = c + 15.0f * glm::vec2(std::cos(a), std::sin(a));
            const glm::vec2 bl = c + 6.0f * glm::vec2(std::cos(l), std::sin(l));
            const glm::vec2 br = c + 6.0f * glm::vec2(std::cos(r), std::sin(r));
            star = std::min({star, triangle(p, tip, bl, br), circle(p, c, 6.2f)});
        }
        const float s = cover(star);
        return glm::vec4(glm::mix(glm::vec3(kDark), glm::vec3(0.98f, 0.78f, 0.18f), s), std::max(panel * kDark.a, s));
    });
}

}  // namespace content::icons
