#pragma once
// A 64-bit digest of what a frame would put on screen: the size, every camera, the scene's
// renderers (where they stand, their meshes and materials by content, textures and meshes by
// version), the light, fog and quality settings, the game clock where a shader reads it, and every
// overlay's triangles. Two frames with the same digest draw the same pixels, so a window may keep
// showing the last one instead of drawing it again.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Camera;
class DrawList2D;
class Light;
class Material;
class Renderer;
class MeshRenderer;
class InstancedMeshRenderer;
class SpriteRenderer;
class TextMesh;
class Mesh;
class Texture;

class FrameSignature {
public:
    void Begin(int width, int height);
    void AddCamera(const Camera& camera);
    void AddOverlay(int id, const DrawList2D& list);
    // Fog, ambient light and the quality settings, and the sun (null: none).
    void AddSceneSettings(const Light* sun);
    // The kinds of renderer a backend draws.
    void AddRenderer(const MeshRenderer& renderer);
    void AddRenderer(const InstancedMeshRenderer& renderer);
    void AddRenderer(const SpriteRenderer& renderer);
    void AddMaterial(const Material& material, std::uint64_t shaderVersion);
    void AddText(const TextMesh& text, const Mesh* mesh, const Texture* atlas);
    void AddTime(double seconds);
    std::uint64_t value() const { return hash_; }

private:
    void bytes(const void* data, std::size_t size);
    void text(const std::string& s);
    void mesh(const Mesh* m);
    void texture(const Texture* t);
    void renderer(const Renderer& r);
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t hash_ = 0;
};

}  // namespace engine
