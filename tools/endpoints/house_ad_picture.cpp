#include "tools/endpoints/house_ad_picture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Canvas {
public:
    explicit Canvas(Picture& p) : p_(p) {}

    void Set(int x, int y, Rgb c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
        std::uint8_t* px = &p_.rgba[(size_t(y) * size_t(p_.width) + size_t(x)) * 4];
        auto blend = [&](std::uint8_t& d, float s) { d = std::uint8_t(std::lround(d + (s * 255 - d) * alpha)); };
        blend(px[0], c.r);
        blend(px[1], c.g);
        blend(px[2], c.b);
        px[3] = 255;
    }

    void Rect(float x0, float y0, float x1, float y1, Rgb c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) Set(x, y, c);
    }

    // Edges softened over one pixel so the shapes do not look jagged.
    void Disc(float cx, float cy, float radius, Rgb c) {
        for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
            for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                Set(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
    }

    // A triangle pointing right, for the play badge.
    void PlayTriangle(float cx, float cy, float size, Rgb c) {
        for (int y = int(cy - size); y <= int(cy + size); ++y)
            for (int x = int(cx - size); x <= int(cx + size); ++x) {
                const float u = (x + 0.5f - (cx - size * 0.6f)) / (size * 1.5f);
                const float half = size * (1 - u);
                if (u >= 0 && u <= 1 && std::fabs(y + 0.5f - cy) <= half) Set(x, y, c);
            }
    }

private:
    Picture& p_;
};

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

Picture DrawHouseAd(bool portrait) {
    Picture p;
    p.width = portrait ? 338 : 600;
    p.height = portrait ? 600 : 372;
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 255);
    Canvas c(p);
    const float w = float(p.width), h = float(p.height);
    const float horizon = h * (portrait ? 0.62f : 0.66f);

    const Rgb skyTop{0.16f, 0.22f, 0.48f}, skyLow{0.98f, 0.62f, 0.36f};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) c.Set(x, y, mix(skyTop, skyLow, y / horizon));
    c.Disc(w * 0.74f, horizon * 0.72f, h * 0.07f, {1.0f, 0.88f, 0.55f});

    // Two rows of hills, the nearer darker.
    for (int x = 0; x < p.width; ++x) {
        const float far = horizon - h * 0.10f - std::sin(x / w * 7.0f + 1.3f) * h * 0.04f;
        const float near = horizon - h * 0.03f - std::sin(x / w * 4.0f + 0.2f) * h * 0.035f;
        for (int y = int(far); y < p.height; ++y) c.Set(x, y, {0.36f, 0.42f, 0.50f});
        for (int y = int(near); y < p.height; ++y) c.Set(x, y, {0.22f, 0.42f, 0.26f});
    }
    c.Rect(0, horizon, w, h, {0.30f, 0.52f, 0.28f});

    // The line: ballast, sleepers, two rails.
    const float railY = horizon + h * 0.09f;
    c.Rect(0, railY - 4, w, railY + 10, {0.45f, 0.40f, 0.36f});
    for (float x = 4; x < w; x += 14) c.Rect(x, railY - 2, x + 7, railY + 8, {0.32f, 0.22f, 0.14f});
    c.Rect(0, railY - 3, w, railY - 1, {0.75f, 0.75f, 0.78f});
    c.Rect(0, railY + 5, w, railY + 7, {0.75f, 0.75f, 0.78f});

    // The train: a locomotive and one carriage.
    const float unit = w / (portrait ? 11.0f : 16.0f);
    const float bodyBottom = railY - unit * 0.35f, bodyTop = bodyBottom - unit * 1.5f;
    const float locoX = w * (portrait ? 0.08f : 0.30f);
    const Rgb red{0.80f, 0.12f, 0.10f}, cream{0.97f, 0.92f, 0.78f}, dark{0.12f, 0.12f, 0.14f};
    c.Rect(locoX, bodyTop, locoX + unit * 3.6f, bodyBottom, red);                        // loco body
    c.Rect(locoX + unit * 2.4f, bodyTop - unit * 0.6f, locoX + unit * 3.6f, bodyTop, red);  // cab roof
    c.Rect(locoX + unit * 2.6f, bodyTop + unit * 0.25f, locoX + unit * 3.4f, bodyTop + unit * 0.75f, cream);
    c.Rect(locoX + unit * 0.5f, bodyTop - unit * 0.5f, locoX + unit * 0.9f, bodyTop, dark);  // chimney
    c.Rect(locoX, bodyBottom - unit * 0.3f, locoX + unit * 3.6f, bodyBottom - unit * 0.15f, cream);
    const float carX = locoX + unit * 3.8f;
    c.Rect(carX, bodyTop + unit * 0.1f, carX + unit * 3.6f, bodyBottom, {0.15f, 0.35f, 0.65f});
    for (int i = 0; i < 3; ++i) {
        const float wx = carX + unit * (0.35f + i * 1.1f);
        c.Rect(wx, bodyTop + unit * 0.35f, wx + unit * 0.75f, bodyTop + unit * 0.85f, cream);
    }
    for (float wx : {0.7f, 1.8f, 2.9f}) c.Disc(locoX + unit * wx, bodyBottom, unit * 0.38f, dark);
    for (float wx : {0.8f, 2.8f}) c.Disc(carX + unit * wx, bodyBottom, unit * 0.33f, dark);

    // The play badge in the lower part: what the player taps to reach the store.
    const float badgeX = portrait ? w * 0.5f : w * 0.86f;
    const float badgeY = portrait ? h * 0.84f : h * 0.24f;
    const float badge = portrait ? w * 0.14f : h * 0.12f;
    c.Disc(badgeX, badgeY, badge, {1.0f, 1.0f, 1.0f});
    c.Disc(badgeX, badgeY, badge * 0.86f, {0.10f, 0.62f, 0.26f});
    c.PlayTriangle(badgeX + badge * 0.08f, badgeY, badge * 0.45f, {1.0f, 1.0f, 1.0f});
    return p;
}

std::string EncodePng(const Picture& picture) {
    std::string png;
    stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

}  // namespace tools
