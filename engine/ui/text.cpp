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

TextLayoutSettings Text::settingsFor(float s, glm::vec2 box) const {
    TextLayoutSettings st;
    st.style = fontStyle;
    st.anchor = alignment;
    st.box = glm::max(box, glm::vec2(0.0f));
    st.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    st.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    st.lineSpacing = lineSpacing;
    st.pixelSize = std::max(1, int(std::lround(float(fontSize) * s)));
    return st;
}

int Text::bestFitPixels(float s, const TextLayoutSettings& st) const {
    int minPx = std::max(1, int(std::lround(float(resizeTextMinSize) * s)));
    int maxPx = std::max(minPx, int(std::lround(float(resizeTextMaxSize) * s)));
    // The largest size whose lines fit; the smallest when none does. The trials only measure:
    // rasterizing every trial size would fill the glyph atlas with sizes nobody draws, and a
    // full atlas is cleared, taking the glyphs of texts already drawn this frame with it.
    TextLayoutSettings trial = st;
    int lo = minPx, hi = maxPx, best = minPx;
    while (lo <= hi) {
        trial.pixelSize = lo + (hi - lo) / 2;
        if (Font::Arrange(text, trial).fits) {
            best = trial.pixelSize;
            lo = trial.pixelSize + 1;
        } else {
            hi = trial.pixelSize - 1;
        }
    }
    return best;
}

const TextLayout& Text::layoutFor(float s, glm::vec2 box) {
    TextLayoutSettings st = settingsFor(s, box);
    int minPx = std::max(1, int(std::lround(float(resizeTextMinSize) * s)));
    int maxPx = std::max(minPx, int(std::lround(float(resizeTextMaxSize) * s)));
    if (resizeTextForBestFit) st.pixelSize = 0;

    Cache& c = cache_;
    if (c.valid && c.text == text && sameSettings(c.settings, st) && c.bestFit == resizeTextForBestFit &&
        (!c.bestFit || (c.minPx == minPx && c.maxPx == maxPx)) && c.layout.atlasGeneration == Font::AtlasGeneration()) {
        Font::InUse(Font::GlyphArea(c.layout));
        return c.layout;
    }

    c.text = text;
    c.settings = st;
    c.bestFit = resizeTextForBestFit;
    c.minPx = minPx;
    c.maxPx = maxPx;
    c.valid = true;
    TextLayoutSettings shown = st;
    if (resizeTextForBestFit) shown.pixelSize = bestFitPixels(s, st);
    c.layout = Font::Layout(text, shown);
    shownSize_ = float(shown.pixelSize) / s;
    return c.layout;
}

bool Text::Place(Placement& out) const {
    out = {};
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    UIRect r = rt->rect();
    const glm::mat4& m = transform()->localToWorldMatrix();
    float s = glm::length(glm::vec2(m[1]));
    if (s <= 1e-6f) return false;
    glm::vec2 box = glm::max(r.size() * s, glm::vec2(0.0f));
    TextLayoutSettings st = settingsFor(s, box);
    if (resizeTextForBestFit) st.pixelSize = bestFitPixels(s, st);
    out.fontSize = float(st.pixelSize) / s;
    auto world = [&](glm::vec2 lo, glm::vec2 hi) {
        UIRect w;
        bool first = true;
        glm::vec2 wmin(0.0f), wmax(0.0f);
        for (glm::vec2 c : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
            glm::vec2 p = glm::vec2(m * glm::vec4(c, 0, 1));
            wmin = first ? p : glm::min(wmin, p);
            wmax = first ? p : glm::max(wmax, p);
            first = false;
        }
        w.x = wmin.x;
        w.y = wmin.y;
        w.width = wmax.x - wmin.x;
        w.height = wmax.y - wmin.y;
        return w;
    };
    out.box = world(r.min(), r.max());
    if (text.empty()) return true;
    TextLayout l = Font::Arrange(text, st);
    out.empty = l.lineCount == 0;
    out.fits = l.fits;
    out.extent = world(r.min() + l.extentMin / s, r.min() + l.extentMax / s);
    return true;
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
