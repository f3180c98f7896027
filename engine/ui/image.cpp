#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RR_REGISTER(Image) {
    r.Field("type", &Image::type);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillAmount", &Image::fillAmount);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("preserveAspect", &Image::preserveAspect);
}

namespace {

// The share of the unit square a radial fill covers, as a fan around the centre.
void radial(float amount, int origin, bool clockwise, std::vector<glm::vec2>& fan) {
    static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    float a0 = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f;
    auto pointAt = [&](float s) {
        float a = glm::radians(clockwise ? a0 - s : a0 + s);
        glm::vec2 d(std::cos(a), std::sin(a));
        return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
    };
    float stops[6] = {0.0f};
    int n = 1;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float s = std::fmod((clockwise ? a0 - corner : corner - a0) + 720.0f, 360.0f);
        if (s <= 0 || s >= sweep) continue;
        int at = n++;
        for (; at > 1 && stops[at - 1] > s; --at) stops[at] = stops[at - 1];
        stops[at] = s;
    }
    stops[n++] = sweep;
    fan.clear();
    fan.push_back(glm::vec2(0.5f));
    for (int i = 0; i < n; ++i) fan.push_back(pointAt(stops[i]));
}

}  // namespace

void Image::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec4 col = drawColor(ctx);
    UIRect r = rt->rect();
    if (col.a <= 0 || r.width <= 0 || r.height <= 0) return;

    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    const std::shared_ptr<Texture>& tex = sprite.texture;
    if (tex && tex->width > 0 && tex->height > 0) {
        bool whole = sprite.w <= 0 || sprite.h <= 0;
        float sx = whole ? 0 : sprite.x, sy = whole ? 0 : sprite.y;
        float sw = whole ? float(tex->width) : sprite.w, sh = whole ? float(tex->height) : sprite.h;
        u0 = sx / float(tex->width);
        u1 = (sx + sw) / float(tex->width);
        vTop = sy / float(tex->height);
        vBottom = (sy + sh) / float(tex->height);
        if (preserveAspect && sw > 0 && sh > 0) {
            float want = sw / sh, have = r.width / r.height;
            if (have > want) {
                float w = r.height * want;
                r.x += (r.width - w) * rt->pivot.x;
                r.width = w;
            } else {
                float h = r.width / want;
                r.y += (r.height - h) * rt->pivot.y;
                r.height = h;
            }
        }
    }

    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    std::vector<glm::vec2>& poly = ctx.outline;
    if (type != ImageType::Filled) {
        poly = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    } else if (f <= 0) {
        return;
    } else if (fillMethod == FillMethod::Horizontal) {
        float x0 = fillOrigin == int(OriginHorizontal::Right) ? 1 - f : 0, x1 = x0 + f;
        poly = {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
    } else if (fillMethod == FillMethod::Vertical) {
        float y0 = fillOrigin == int(OriginVertical::Top) ? 1 - f : 0, y1 = y0 + f;
        poly = {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
    } else {
        radial(f, fillOrigin, fillClockwise, poly);
    }

    const glm::mat4& m = transform()->localToWorldMatrix();
    std::vector<Vertex2D>& verts = ctx.vertices;
    verts.clear();
    for (glm::vec2 n : poly) {
        glm::vec2 local = r.min() + n * r.size();
        verts.push_back({toTarget(m, local, ctx), {u0 + (u1 - u0) * n.x, vBottom + (vTop - vBottom) * n.y}, col});
    }
    std::vector<std::uint32_t>& idx = ctx.indices;
    idx.clear();
    for (std::uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
    ctx.list->AddTriangles(verts, idx, tex);
}

}  // namespace engine
