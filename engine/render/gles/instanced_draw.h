#pragma once
// The GPU side of InstancedMeshRenderer: each set of copies gets a buffer of per-copy data
// (place and size, tint, turn) and, per mesh it is drawn with, a vertex array that reads the
// mesh's vertices per vertex and that buffer per copy (glVertexAttribDivisor), so a block of
// trees is one glDrawElementsInstanced.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gles/gl_program.h"
#include "engine/render/gles/vertex_packing.h"
#include "engine/render/instanced_mesh.h"

namespace engine::gles {

// Points attributes 0 to 3 (position, normal, uv, colour) at the vertex buffer bound to
// GL_ARRAY_BUFFER, laid out as `layout` says; without uvs, attribute 2 reads (0, 0).
void SetMeshAttributes(const VertexLayout& layout);

// What an uploaded mesh is to the vertex arrays made here. `serial` is new with every upload,
// so a vertex array made for an older copy (or another mesh at the same address) is made again.
struct MeshBuffers {
    GLuint vbo = 0, ibo = 0;
    VertexLayout layout;
    std::uint64_t serial = 0;
    glm::vec3 center{0.0f}, extents{0.0f};  // the mesh's own box
};

class InstancedDraws {
public:
    InstancedDraws() = default;
    ~InstancedDraws();  // needs the context current, as the backend's own destructor does
    InstancedDraws(const InstancedDraws&) = delete;
    InstancedDraws& operator=(const InstancedDraws&) = delete;

    struct Draw {
        GLuint vao = 0;                         // the mesh's vertex array for copies
        GLuint copies = 0;                      // the set's per-copy buffer
        GLsizei count = 0;                      // copies
        glm::vec3 center{0.0f}, extents{0.0f};  // box around every copy, in the copies' space
    };
    // What draws `mesh` once per item of `set` (uploading the copies if they changed), or null
    // when there are no copies. Every set of one mesh shares the mesh's vertex array (a vertex
    // array costs the driver a few KB, and a level has hundreds of sets); Bind points it at the
    // set's copies.
    const Draw* For(const std::shared_ptr<MeshInstances>& set, const MeshBuffers& mesh);
    // Binds the vertex array of `vao` reading the copies in buffer `copies` (a Draw's two).
    void Bind(GLuint vao, GLuint copies);
    // The vertex array made for the mesh uploaded to `vbo` goes with it.
    void MeshFreed(GLuint vbo);
    // Frees the GPU copies of sets nothing holds any more.
    void Sweep();
    size_t vertexArrays() const { return meshVaos_.size(); }
    int uploads = 0;  // per-copy buffers sent to the GPU (the backend counts them per frame)

    // The lit program drawing copies (with or without the material's texture); built when first
    // asked for. Null when it does not compile (reported once).
    Program* LitProgram(bool textured);

private:
    struct PerMesh {  // a set's box with one mesh
        std::uint64_t serial = 0;
        Draw draw;
    };
    struct MeshVao {
        std::uint64_t serial = 0;
        GLuint vao = 0;
        GLuint copies = 0;  // the buffer the per-copy attributes read now
    };
    struct GpuSet {
        std::weak_ptr<const MeshInstances> owner;
        std::uint64_t version = 0;
        GLuint buffer = 0;
        GLsizei count = 0;
        std::unordered_map<GLuint, PerMesh> perMesh;  // by the mesh's vertex buffer
    };
    void free(GpuSet& s);
    void pointCopies(MeshVao& v, GLuint copies);
    void upload(GpuSet& g, const MeshInstances& set);

    std::unordered_map<const MeshInstances*, GpuSet> sets_;
    std::unordered_map<GLuint, MeshVao> meshVaos_;  // by the mesh's vertex buffer
    std::vector<std::uint8_t> scratch_;
    Program lit_, litPlain_;
    bool litTried_ = false, litPlainTried_ = false;
};

}  // namespace engine::gles
