#include "content/screens/screen_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <memory>
#include <string>

#include "content/screens/sdf_draw.h"

namespace content::screens {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

using namespace content::sdf;

// A five-pointed star's distance (approximate) centred on c, outer radius r.
float star(vec2 p, vec2 c, float r) {
    vec2 q = p - c;
    float best = 1e9f;
    const float inner = r * 0.45f;
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -glm::half_pi<float>() + glm::pi<float>() * float(i) / 5.0f;
        float rr = i % 2 ? inner : r;
        pts[i] = vec2(std::cos(a), std::sin(a)) * rr;
    }
    // Inside test by winding, distance to the outline.
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        vec2 a = pts[i], b = pts[j];
        if (((a.y > q.y) != (b.y > q.y)) && (q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
        best = std::min(best, segment(q, a, b, 0));
    }
    return inside ? -best : best;
}

// White shape on transparency, 96 x 96, y down.
engine::Sprite plain(const std::string& name, const std::function<float(vec2)>& shape) {
    return picture(name, 96, 96, [shape](vec2 p) { return vec4(1, 1, 1, cover(shape(p))); });
}

}  // namespace

engine::Sprite RoundedPanel(int w, int h, float radius, vec4 top, vec4 bottom, float rim) {
    const vec2 half(w / 2.0f, h / 2.0f);
    return picture("RoundedPanel", w, h, [=](vec2 p) {
        const float d = box(p, half, half - vec2(1), radius);
        const float t = p.y / float(h);
        vec4 c = glm::mix(top, bottom, t);
        // The rim: darker toward the outline; a highlight just under the top edge.
        const float edge = std::clamp((-d) / rim, 0.0f, 1.0f);
        c = vec4(vec3(c) * glm::mix(0.55f, 1.0f, edge), c.a);
        if (p.y > rim && p.y < rim + 3 && -d > rim) c = vec4(glm::mix(vec3(c), vec3(1), 0.35f), c.a);
        return vec4(vec3(c), c.a * cover(d));
    });
}

engine::Sprite Backdrop(vec3 top, vec3 bottom) {
    return picture("Backdrop", 16, 128, [=](vec2 p) { return vec4(glm::mix(top, bottom, p.y / 128.0f), 1); });
}

engine::Sprite Glow() {
    return picture("Glow", 96, 96, [](vec2 p) {
        const float r = glm::length(p - vec2(48)) / 48.0f;
        return vec4(1, 1, 1, std::pow(std::clamp(1 - r, 0.0f, 1.0f), 1.6f));
    });
}

engine::Sprite Star(bool filled) {
    return picture(filled ? "StarFull" : "StarEmpty", 96, 96, [filled](vec2 p) {
        const float outer = star(p, {48, 51}, 44);
        const float innerStar = star(p, {48, 51}, 34);
        if (!filled) {
            const vec4 rim(0.10f, 0.12f, 0.18f, 0.85f), hollow(0.25f, 0.28f, 0.36f, 0.9f);
            return innerStar < 0 ? vec4(vec3(hollow), hollow.a * cover(outer)) : vec4(vec3(rim), rim.a * cover(outer));
        }
        const vec3 gold(1.0f, 0.80f, 0.16f), deep(0.93f, 0.52f, 0.05f), edge(0.60f, 0.30f, 0.02f);
        vec3 c = innerStar < 0 ? glm::mix(gold, deep, std::clamp((p.y - 20) / 60.0f, 0.0f, 1.0f)) : edge;
        if (innerStar < 0 && p.y < 45 && p.x < 50) c = glm::mix(c, vec3(1, 0.97f, 0.8f), 0.35f);
        return vec4(c, cover(outer));
    });
}

engine::Sprite Coin() {
    return picture("Coin", 96, 96, [](vec2 p) {
        const float d = circle(p, {48, 48}, 44);
        const float inner = circle(p, {48, 48}, 34);
        vec3 c = inner < 0 ? vec3(1.0f, 0.82f, 0.2f) : vec3(0.88f, 0.58f, 0.08f);
        // A raised "C" on the face.
        const float ring = std::fabs(circle(p, {48, 48}, 19)) - 5;
        const float gap = box(p, {66, 48}, {12, 9});
        if (cut(ring, gap) < 0) c = vec3(0.86f, 0.55f, 0.06f);
        if (p.y < 40 && inner < 0) c = glm::mix(c, vec3(1, 0.95f, 0.7f), 0.25f);
        return vec4(c, cover(d));
    });
}

engine::Sprite GiftBox() {
    return picture("GiftBox", 96, 96, [](vec2 p) {
        const float body = box(p, {48, 62}, {32, 26}, 3);
        const float lid = box(p, {48, 34}, {38, 9}, 3);
        const float ribbonV = box(p, {48, 54}, {7, 36});
        const float bowL = circle(p, {36, 18}, 10), bowR = circle(p, {60, 18}, 10);
        const float all = unite(unite(body, lid), unite(bowL, bowR));
        vec3 c(0.86f, 0.16f, 0.22f);
        if (lid < 0) c = vec3(0.95f, 0.26f, 0.30f);
        if (ribbonV < 0 || bowL < 0 || bowR < 0) c = vec3(1.0f, 0.84f, 0.22f);
        return vec4(c, cover(all));
    });
}

engine::Sprite DifficultyBadge(int bars, vec4 color) {
    return picture("DifficultyBadge", 96, 96, [=](vec2 p) {
        const float disc = circle(p, {48, 48}, 45);
        vec3 c = glm::mix(vec3(color), vec3(color) * 0.7f, p.y / 96.0f);
        if (circle(p, {48, 48}, 40) > 0) c *= 0.6f;
        for (int i = 0; i < 3; ++i) {
            const float h = 10.0f + 9.0f * float(i);
            const float bar = box(p, {26.0f + 22.0f * float(i), 68 - h}, {7, h}, 2);
            if (bar < 0) c = i < bars ? vec3(1) : glm::mix(c, vec3(0), 0.35f);
        }
        return vec4(c, cover(disc));
    });
}

engine::Sprite Icon(Symbol s) {
    switch (s) {
        case Symbol::Home:
            return plain("IconHome", [](vec2 p) {
                float roof = triangle(p, {48, 12}, {14, 46}, {82, 46});
                float walls = box(p, {48, 62}, {25, 20});
                float door = box(p, {48, 72}, {8, 12});
                return cut(unite(roof, walls), door);
            });
        case Symbol::Replay:
            return plain("IconReplay", [](vec2 p) {
                vec2 q = p - vec2(48);
                float ring = std::fabs(glm::length(q) - 28) - 7;
                float gap = box(p, {66, 30}, {14, 14});
                float head = triangle(p, {58, 10}, {58, 42}, {82, 26});
                return unite(cut(ring, gap), head);
            });
        case Symbol::Next:
        case Symbol::Right:
            return plain("IconNext", [](vec2 p) {
                return unite(segment(p, {30, 22}, {60, 48}, 8), segment(p, {60, 48}, {30, 74}, 8));
            });
        case Symbol::Back:
        case Symbol::Left:
            return plain("IconBack", [](vec2 p) {
                return unite(segment(p, {64, 22}, {34, 48}, 8), segment(p, {34, 48}, {64, 74}, 8));
            });
        case Symbol::Play:
            return plain("IconPlay", [](vec2 p) { return triangle(p, {30, 16}, {30, 80}, {80, 48}) - 2; });
        case Symbol::Video:
            return plain("IconVideo", [](vec2 p) {
                float body = box(p, {40, 48}, {28, 22}, 6);
                float lens = triangle(p, {62, 48}, {88, 28}, {88, 68});
                float play = triangle(p, {32, 36}, {32, 60}, {52, 48});
                return cut(unite(body, lens), play);
            });
        case Symbol::Lock:
            return plain("IconLock", [](vec2 p) {
                float body = box(p, {48, 62}, {26, 22}, 4);
                float shackle = cut(std::fabs(circle(p, {48, 38}, 17)) - 6, box(p, {48, 56}, {30, 16}));
                float hole = circle(p, {48, 60}, 6);
                return cut(unite(body, unite(shackle, box(p, {48, 46}, {23, 4}))), hole);
            });
        case Symbol::Clock:
            return plain("IconClock", [](vec2 p) {
                float ring = std::fabs(circle(p, {48, 48}, 32)) - 6;
                float hands = unite(segment(p, {48, 48}, {48, 26}, 4), segment(p, {48, 48}, {64, 56}, 4));
                return unite(ring, hands);
            });
        case Symbol::Station:
            return plain("IconStation", [](vec2 p) {
                float sign = cut(box(p, {48, 34}, {30, 18}, 5), box(p, {48, 34}, {22, 10}, 2));
                float post = box(p, {48, 68}, {4, 18});
                float base = box(p, {48, 86}, {18, 4}, 2);
                return unite(unite(sign, post), base);
            });
        case Symbol::Share:
            return plain("IconShare", [](vec2 p) {
                float a = circle(p, {26, 48}, 11), b = circle(p, {70, 24}, 11), c = circle(p, {70, 72}, 11);
                float l = unite(segment(p, {26, 48}, {70, 24}, 4), segment(p, {26, 48}, {70, 72}, 4));
                return unite(unite(a, b), unite(c, l));
            });
        case Symbol::Rate:
            return plain("IconRate", [](vec2 p) { return star(p, {48, 50}, 40); });
        case Symbol::Close:
            return plain("IconClose", [](vec2 p) {
                return unite(segment(p, {26, 26}, {70, 70}, 8), segment(p, {70, 26}, {26, 70}, 8));
            });
    }
    return {};
}

}  // namespace content::screens
