#include "engine/render/gles/frame_signature.h"

#include "engine/render/components.h"
#include "engine/render/draw2d.h"
#include "engine/render/instanced_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quality_settings.h"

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

void FrameSignature::text(const std::string& s) {
    value(s.size());
    bytes(s.data(), s.size());
}

void FrameSignature::mesh(const Mesh* m) {
    value(m);
    if (m) value(m->version());
}

void FrameSignature::texture(const Texture* t) {
    value(t);
    if (t) {
        value(t->version());
        value(t->width);
        value(t->height);
        value(int(t->filter));
        value(int(t->wrap));
        value(t->mipmaps);
    }
}

void FrameSignature::AddCamera(const Camera& camera) {
    value(&camera);
    value(camera.rect);
    value(int(camera.clearFlags));
    value(camera.backgroundColor);
    value(camera.fieldOfView);
    value(camera.nearClipPlane);
    value(camera.farClipPlane);
    value(camera.orthographic);
    value(camera.orthographicSize);
    value(camera.depth);
    value(camera.cullingMask);
    value(camera.transform()->localToWorldMatrix());
}

void FrameSignature::AddSceneSettings(const Light* sun) {
    value(RenderSettings::fog);
    value(RenderSettings::fogColor);
    value(RenderSettings::fogStartDistance);
    value(RenderSettings::fogEndDistance);
    value(RenderSettings::fogDensity);
    value(RenderSettings::ambientLight);
    value(QualitySettings::lodBias);
    value(QualitySettings::fogCullShare);
    value(QualitySettings::resolutionScale);
    value(QualitySettings::skyResolution);
    value(sun);
    if (sun) {
        value(sun->color);
        value(sun->intensity);
        value(sun->transform()->localToWorldMatrix());
    }
}

void FrameSignature::renderer(const Renderer& r) {
    value(&r);
    value(r.gameObject()->layer);
    value(r.sortingOrder);
    value(r.material.get());
    value(r.transform()->localToWorldMatrix());
}

void FrameSignature::AddRenderer(const MeshRenderer& r) {
    renderer(r);
    mesh(r.mesh.get());
    value(r.lods.size());
    for (const MeshRenderer::Lod& l : r.lods) {
        value(l.distance);
        mesh(l.mesh.get());
    }
}

void FrameSignature::AddRenderer(const InstancedMeshRenderer& r) {
    renderer(r);
    mesh(r.mesh.get());
    value(r.instances.get());
    if (r.instances) value(r.instances->version());
    value(r.lods.size());
    for (const MeshRenderer::Lod& l : r.lods) {
        value(l.distance);
        mesh(l.mesh.get());
    }
}

void FrameSignature::AddRenderer(const SpriteRenderer& r) {
    renderer(r);
    const Sprite& s = r.sprite;
    texture(s.texture.get());
    value(s.x);
    value(s.y);
    value(s.w);
    value(s.h);
    value(s.pixelsPerUnit);
    value(r.color);
    value(r.flipX);
    value(r.flipY);
}

void FrameSignature::AddMaterial(const Material& m, std::uint64_t shaderVersion) {
    text(m.shader);
    value(shaderVersion);
    value(m.color);
    texture(m.mainTexture.get());
    value(m.mainTextureOffset);
    value(m.mainTextureScale);
    value(int(m.renderQueue));
    value(m.doubleSided);
    value(m.floats.size());
    for (const auto& [name, v] : m.floats) {
        text(name);
        value(v);
    }
    value(m.vectors.size());
    for (const auto& [name, v] : m.vectors) {
        text(name);
        value(v);
    }
    value(m.textures.size());
    for (const auto& [name, t] : m.textures) {
        text(name);
        texture(t.get());
    }
}

void FrameSignature::AddText(const TextMesh& t, const Mesh* m, const Texture* atlas) {
    value(&t);
    value(t.gameObject()->layer);
    value(t.color);
    value(t.transform()->localToWorldMatrix());
    mesh(m);
    texture(atlas);
}

void FrameSignature::AddTime(double seconds) { value(seconds); }

void FrameSignature::AddOverlay(int id, const DrawList2D& list) {
    value(id);
    value(list.vertices.size());
    if (!list.vertices.empty()) bytes(list.vertices.data(), list.vertices.size() * sizeof list.vertices[0]);
    value(list.indices.size());
    if (!list.indices.empty()) bytes(list.indices.data(), list.indices.size() * sizeof list.indices[0]);
    value(list.commands.size());
    for (const DrawCommand2D& c : list.commands) {
        texture(c.texture.get());
        value(c.clip);
        value(c.firstIndex);
        value(c.indexCount);
        value(c.alphaTexture);
    }
}

}  // namespace engine
