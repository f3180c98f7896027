// 3D text: the font module's layout as a mesh in the TextMesh's local space.
#include <unordered_map>

#include "engine/render/backend.h"
#include "engine/render/components.h"
#include "engine/render/font.h"

namespace engine::detail {

namespace {
struct Entry {
    std::string text;
    int fontSize = 0;
    float characterSize = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    glm::vec4 color{0.0f};
    std::uint64_t generation = 0;
    int atlasWidth = 0, atlasHeight = 0;
    double glyphArea = 0;
    Graphics::TextGeometry geometry;
};

// Keyed by instance id; small, and emptied when it grows past what a scene shows.
std::unordered_map<std::uint64_t, Entry>& cache() {
    static std::unordered_map<std::uint64_t, Entry> c;
    return c;
}
constexpr size_t kCacheLimit = 512;
}  // namespace

Graphics::TextGeometry TextMeshGeometry(const TextMesh& tm) {
    const std::shared_ptr<Texture>& atlas = Font::Atlas();
    auto& c = cache();
    auto it = c.find(tm.GetInstanceID());
    if (it != c.end()) {
        const Entry& e = it->second;
        if (e.text == tm.text && e.fontSize == tm.fontSize && e.characterSize == tm.characterSize && e.anchor == tm.anchor &&
            e.color == tm.color && e.generation == Font::AtlasGeneration() && e.atlasWidth == atlas->width &&
            e.atlasHeight == atlas->height) {
            Font::InUse(e.glyphArea);
            return e.geometry;
        }
    }
    if (c.size() >= kCacheLimit) c.clear();

    TextLayoutSettings st;
    st.pixelSize = std::max(1, tm.fontSize);
    st.anchor = tm.anchor;
    TextLayout layout = Font::Layout(tm.text, st);

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TextMesh";
    // World units per atlas pixel: characterSize per 10 pixels of font size.
    float unit = tm.characterSize / 10.0f;
    float aw = float(std::max(1, atlas->width)), ah = float(std::max(1, atlas->height));
    for (const PlacedGlyph& g : layout.glyphs) {
        auto base = std::uint32_t(mesh->positions.size());
        float u0 = g.atlasPos.x / aw, u1 = (g.atlasPos.x + g.atlasSize.x) / aw;
        // Mesh uvs have v = 0 at a picture's bottom; atlas rows count from the top.
        float vBottom = 1 - (g.atlasPos.y + g.atlasSize.y) / ah, vTop = 1 - g.atlasPos.y / ah;
        glm::vec2 lo = g.min * unit, hi = g.max * unit;
        // Lower left, upper left, upper right, lower right: the winding of a quad facing -Z.
        mesh->positions.insert(mesh->positions.end(), {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
        mesh->uvs.insert(mesh->uvs.end(), {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}});
        for (int k = 0; k < 4; ++k) {
            mesh->normals.push_back({0, 0, -1});
            mesh->colors.push_back(tm.color);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }

    Entry e;
    e.text = tm.text;
    e.fontSize = tm.fontSize;
    e.characterSize = tm.characterSize;
    e.anchor = tm.anchor;
    e.color = tm.color;
    e.generation = Font::AtlasGeneration();
    e.atlasWidth = atlas->width;
    e.atlasHeight = atlas->height;
    e.glyphArea = Font::GlyphArea(layout);
    e.geometry = {mesh, atlas};
    c[tm.GetInstanceID()] = e;
    return e.geometry;
}

}  // namespace engine::detail
