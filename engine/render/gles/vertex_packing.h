#pragma once
// How a mesh's vertices are laid out in the GPU copy. On a software renderer the "GPU" copy is
// ordinary memory, so every byte a vertex takes counts twice over for the whole level: once
// resident, once read each frame.
//
// A vertex is the position as three floats and the normal packed to 10 bits a component; then,
// only if the mesh has them, uvs as two floats; then the colour, as 8-bit fractions when every
// colour of the mesh lies in [0, 1] and as half floats otherwise (vertex colours may be brighter
// than 1). A mesh without colours packs white. 20 to 32 bytes, where plain floats take 48.
//
// Vertices that pack to the same bytes are stored once (primitives built face by face repeat
// their corners), so the index list says which triangles there are and the vertex list holds
// each distinct corner once: the same triangles with the same attributes, fewer vertices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::gles {

struct VertexLayout {
    bool uv = true;          // uvs are in the vertex (else the shader reads (0, 0))
    bool halfColor = false;  // colour as four half floats (else four 8-bit fractions)
    int stride = 0;          // bytes a vertex
    int uvOffset = -1;       // -1 when there are no uvs
    int colorOffset = 0;

    static VertexLayout For(bool uv, bool halfColor);
    bool operator==(const VertexLayout&) const = default;
};

constexpr int kPositionOffset = 0;
constexpr int kNormalOffset = 12;

struct PackedMesh {
    VertexLayout layout;
    std::vector<std::uint8_t> vertices;   // vertexCount × layout.stride bytes
    size_t vertexCount = 0;
    std::vector<std::uint16_t> indices16;  // when vertexCount ≤ 65,536
    std::vector<std::uint32_t> indices32;  // otherwise
    size_t indexCount = 0;                 // whole triangles only
    glm::vec3 lo{0.0f}, hi{0.0f};          // the positions' bounds

    bool shortIndices() const { return vertexCount <= 0x10000; }
    // Frees the arrays (keeping what they describe) if they hold more than `keepBytes`.
    void Shrink(size_t keepBytes);
};

// Packs `m` into `out` (whose arrays are reused). False when there is nothing to draw: no
// positions or fewer than three indices (`error` empty), or an index past the last vertex
// (`error` says which).
bool PackMesh(const Mesh& m, PackedMesh& out, std::string& error);

}  // namespace engine::gles
