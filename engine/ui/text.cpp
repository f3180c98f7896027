#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RR_REGISTER(Text) {
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("fontStyle", &Text::fontStyle);
    r.Field("alignment", &Text::alignment);
    r.Field("horizontalOverflow", &Text::horizontalOverflow);
    r.Field("verticalOverflow", &Text::verticalOverflow);
    r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    r.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    r.Field("lineSpacing", &Text::lineSpacing);
}

namespace {
bool sameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.pixelSize == b.pixelSize && a.style == b.style && a.anchor == b.anchor && a.box == b.box &&
           a.wrap == b.wrap && a.truncate == b.truncate && a.lineSpacing == b.lineSpacing;
}
}  // namespace

glm::vec2 Text::preferredSize() const {
    TextLayoutSettings st;
    st.pixelSize = std::max(1, fontSize);
    st.style = fontStyle;
    st.lineSpacing = lineSpacing;
    return Font::Measure(text, st);
}

const TextLayout& Text::layoutFor(float s, glm::vec2 box) {
    TextLayoutSettings st;
    st.style = fontStyle;
    st.anchor = alignment;
    st.box = glm::max(box, glm::vec2(0.0f));
    st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    st.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    st.lineSpacing = lineSpacing;
    int minPx = std::max(1, int(std::lround(float(resizeTextMinSize) * s)));
    int maxPx = std::max(minPx, int(std::lround(float(resizeTextMaxSize) * s)));
    st.pixelSize = resizeTextForBestFit ? 0 : std::max(1, int(std::lround(float(fontSize) * s)));

    Cache& c = cache_;
    if (c.valid && c.text == text && sameSettings(c.settings, st) && c.bestFit == resizeTextForBestFit &&
        (!c.bestFit || (c.minPx == minPx && c.maxPx == maxPx)) && c.layout.atlasGeneration == Font::AtlasGeneration())
        return c.layout;

    c.text = text;
    c.settings = st;
    c.bestFit = resizeTextForBestFit;
    c.minPx = minPx;
    c.maxPx = maxPx;
    c.valid = true;
    int shownPx = st.pixelSize;
    if (!resizeTextForBestFit) {
        c.layout = Font::Layout(text, st);
    } else {
        // The largest size whose layout fits; the smallest when none does.
        TextLayoutSettings trial = st;
        int lo = minPx, hi = maxPx;
        shownPx = minPx;
        bool found = false;
        while (lo <= hi) {
            trial.pixelSize = lo + (hi - lo) / 2;
            TextLayout l = Font::Layout(text, trial);
            if (l.fits) {
                shownPx = trial.pixelSize;
                c.layout = std::move(l);
                found = true;
                lo = trial.pixelSize + 1;
            } else {
                hi = trial.pixelSize - 1;
            }
        }
        trial.pixelSize = shownPx;
        if (!found || c.layout.atlasGeneration != Font::AtlasGeneration()) c.layout = Font::Layout(text, trial);
    }
    shownSize_ = float(shownPx) / s;
    return c.layout;
}

void Text::Populate(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    glm::vec4 col = drawColor(ctx);
    if (col.a <= 0) return;
    UIRect r = rt->rect();
    const glm::mat4& m = transform()->localToWorldMatrix();
    // Screen pixels per local unit: glyphs are rasterized at the size they are seen at.
    float s = glm::length(glm::vec2(m[1]));
    if (s <= 1e-6f) return;
    glm::vec2 box = glm::max(r.size() * s, glm::vec2(0.0f));
    const TextLayout& layout = layoutFor(s, box);
    if (layout.glyphs.empty()) return;

    const std::shared_ptr<Texture>& atlas = Font::Atlas();
    glm::vec2 atlasSize(float(std::max(1, atlas->width)), float(std::max(1, atlas->height)));
    bool clipX = horizontalOverflow == HorizontalWrapMode::Wrap;
    bool clipY = verticalOverflow == VerticalWrapMode::Truncate;

    std::vector<Vertex2D>& verts = ctx.vertices;
    std::vector<std::uint32_t>& idx = ctx.indices;
    verts.clear();
    idx.clear();
    for (const PlacedGlyph& g : layout.glyphs) {
        glm::vec2 lo = g.min, hi = g.max;
        if (clipX) {
            lo.x = std::max(lo.x, 0.0f);
            hi.x = std::min(hi.x, box.x);
        }
        if (clipY) {
            lo.y = std::max(lo.y, 0.0f);
            hi.y = std::min(hi.y, box.y);
        }
        if (lo.x >= hi.x || lo.y >= hi.y) continue;
        // Atlas pixels of what is kept: x grows with the atlas column, y against its rows.
        glm::vec2 size = g.max - g.min;
        float ax0 = g.atlasPos.x + (lo.x - g.min.x) / size.x * g.atlasSize.x;
        float ax1 = g.atlasPos.x + (hi.x - g.min.x) / size.x * g.atlasSize.x;
        float rowBottom = g.atlasPos.y + (g.max.y - lo.y) / size.y * g.atlasSize.y;
        float rowTop = g.atlasPos.y + (g.max.y - hi.y) / size.y * g.atlasSize.y;
        glm::vec2 uvLo(ax0 / atlasSize.x, rowBottom / atlasSize.y), uvHi(ax1 / atlasSize.x, rowTop / atlasSize.y);

        auto base = std::uint32_t(verts.size());
        auto corner = [&](float x, float y, float u, float v) {
            glm::vec2 local = r.min() + glm::vec2(x, y) / s;
            verts.push_back({toTarget(m, local, ctx), {u, v}, col});
        };
        corner(lo.x, lo.y, uvLo.x, uvLo.y);
        corner(hi.x, lo.y, uvHi.x, uvLo.y);
        corner(hi.x, hi.y, uvHi.x, uvHi.y);
        corner(lo.x, hi.y, uvLo.x, uvHi.y);
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    if (!verts.empty()) ctx.list->AddTriangles(verts, idx, atlas, {0, 0, 0, 0}, true);
}

}  // namespace engine
