#include "engine/render/gles/frame_signature.h"

#include "engine/render/components.h"
#include "engine/render/draw2d.h"

namespace engine {

namespace {
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;
}  // namespace

void FrameSignature::Begin(int width, int height) {
    hash_ = kOffset;
    value(width);
    value(height);
}

// FNV-1a, eight bytes at a time where it can: overlays are a few thousand vertices, and this
// runs every frame the window might skip.
void FrameSignature::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = hash_;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        for (int b = 0; b < 8; ++b) word |= std::uint64_t(p[i + b]) << (8 * b);
        h = (h ^ word) * kPrime;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
    hash_ = h;
}

void FrameSignature::AddCamera(const Camera& camera) {
    value(camera.rect);
    value(int(camera.clearFlags));
    value(camera.backgroundColor);
}

void FrameSignature::AddOverlay(int id, const DrawList2D& list) {
    value(id);
    value(list.vertices.size());
    if (!list.vertices.empty()) bytes(list.vertices.data(), list.vertices.size() * sizeof list.vertices[0]);
    value(list.indices.size());
    if (!list.indices.empty()) bytes(list.indices.data(), list.indices.size() * sizeof list.indices[0]);
    value(list.commands.size());
    for (const DrawCommand2D& c : list.commands) {
        const Texture* t = c.texture.get();
        value(t);
        if (t) {
            value(t->version());
            value(t->width);
            value(t->height);
        }
        value(c.clip);
        value(c.firstIndex);
        value(c.indexCount);
        value(c.alphaTexture);
    }
}

}  // namespace engine
