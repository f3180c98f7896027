#pragma once
// One small mesh drawn many times over (the trees of a wood): each copy has a place, a turn about
// the up axis, a size and a tint, and the renderer draws them all in one instanced draw.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/render/components.h"
#include "engine/render/mesh.h"

namespace engine {

// A copy of the mesh, in the space of the renderer's object: the mesh is scaled by `scale`,
// turned by `yaw` radians about +Y (as a rotation about (0, 1, 0) turns it) and moved to
// `position`. `tint` multiplies the colour of the vertices that take it: a vertex colour's alpha
// says how much (0 none, 1 all; instanced surfaces are opaque, so it is not an opacity), and
// the tint's alpha is the copy's opacity.
struct MeshInstance {
    glm::vec3 position{0.0f};
    float yaw = 0;
    float scale = 1;
    glm::vec4 tint{1.0f};
};

// The copies a renderer draws, shared like a mesh: the renderer keeps its own GPU copy, made
// afresh when version() moves on (call Touch() after changing `items`).
class MeshInstances {
public:
    std::vector<MeshInstance> items;
    // Versions are unique across all sets of copies, as meshes' are.
    void Touch() { version_ = NextVersion(); }
    std::uint64_t version() const { return version_; }
    // Copies worked out when first needed: `make` fills `items` at the first Realize(), which the
    // renderer and bounds() call before they read them. A run that never draws never pays for it.
    void Defer(std::function<void(std::vector<MeshInstance>&)> make);
    void Realize() {
        if (maker_) realize();
    }
    bool deferred() const { return bool(maker_); }

private:
    static std::uint64_t NextVersion();
    void realize();
    std::uint64_t version_ = NextVersion();
    std::function<void(std::vector<MeshInstance>&)> maker_;
};

// The box around every copy of a mesh whose own box is `mesh`, in the copies' space (empty, at
// the origin, when there are none).
Bounds InstancesBounds(const Bounds& mesh, const std::vector<MeshInstance>& items);

// Draws `mesh` once per item of `instances` with the Standard shader's lighting and fog and the
// material's colour (and texture). The copies are one block: the block is left out as a whole
// when it is outside the view or lost in the fog, and its level of detail is chosen by the
// distance from the eye to the block's box (the same rule as MeshRenderer::lods), so a wood is
// best split into blocks of a few hundred metres.
class InstancedMeshRenderer : public Renderer {
    RR_COMPONENT(InstancedMeshRenderer, Renderer)
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<MeshInstances> instances;
    std::vector<MeshRenderer::Lod> lods;
    Bounds bounds() const override;  // world-space box around every copy (makes deferred copies)
};

}  // namespace engine
