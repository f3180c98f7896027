/*
 * Prepares many copies of one mesh to be drawn with a single instanced call. For() uploads a set's
 * copies when its version changes, sets up the mesh's vertex array and returns the box, count and
 * buffer names; Bind() must then run before the draw, because sets of the same mesh share one
 * vertex array. MeshFreed() and Sweep() drop what belonged to freed meshes and dead sets, and all
 * of it needs the GL context current.
 */
#include "engine/render/gles/instanced_draw.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gles/builtin_shaders.h"

namespace engine::gles {
namespace {

// The Standard vertex stage for copies: the copy's size, turn and place first, then the
// object's transform, light and tint as for a single mesh.
const char* const kInstancedLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_place;  // position xyz, size w
layout(location = 5) in vec4 a_tint;
layout(location = 6) in vec2 a_turn;   // cosine and sine of the yaw
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 u_mainTexST;
uniform vec4 u_color;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_ambient;
uniform int u_doubleSided;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_tint;
vec3 turned(vec3 v) { return vec3(a_turn.x * v.x + a_turn.y * v.z, v.y, a_turn.x * v.z - a_turn.y * v.x); }
void main() {
    vec4 world = u_model * vec4(turned(a_position * a_place.w) + a_place.xyz, 1.0);
    vec3 n = normalize(u_normalMatrix * turned(a_normal));
    if (u_doubleSided != 0 && dot(n, u_cameraPos - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, u_lightDir), 0.0);
    float sky = 0.85 + 0.15 * n.y;
    // A vertex colour's alpha is the share of the copy's tint it takes.
    vec3 base = u_color.rgb * a_color.rgb * mix(vec3(1.0), a_tint.rgb, a_color.a);
    v_tint = vec4(base * (u_ambient.rgb * sky + u_lightColor.rgb * diffuse), u_color.a * a_tint.a);
    v_worldPos = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    gl_Position = u_projection * (u_view * world);
}
)";

// Four floats of place and size, four of tint, two of turn: 40 bytes a copy. The array in
// upload(), the offsets in pointCopies() and shader locations 4 to 6 must all change together.
constexpr int kCopyFloats = 10;
constexpr GLsizei kCopyStride = kCopyFloats * sizeof(float);

}  // namespace

// Needs the target vertex array and the mesh's vertex buffer bound already, since each pointer
// call records whichever array buffer is bound at that moment.
void SetMeshAttributes(const VertexLayout& l) {
    const GLsizei stride = l.stride;
    auto at = [](int offset) { return reinterpret_cast<void*>(std::intptr_t(offset)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(kPositionOffset));
    glEnableVertexAttribArray(1);
    // The packed format requires a size of 4; the shader's vec3 ignores the last component.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(kNormalOffset));
    if (l.uv) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(l.uvOffset));
    } else {
        glDisableVertexAttribArray(2);  // reads the current value, (0, 0): nothing sets it
    }
    glEnableVertexAttribArray(3);
    // Half floats go through as they are and may exceed 1, while bytes are normalised, so 255
    // reads as 1.0.
    if (l.halfColor)
        glVertexAttribPointer(3, 4, GL_HALF_FLOAT, GL_FALSE, stride, at(l.colorOffset));
    else
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(l.colorOffset));
}

InstancedDraws::~InstancedDraws() {
    for (auto& [k, s] : sets_) free(s);
    for (auto& [k, v] : meshVaos_) glDeleteVertexArrays(1, &v.vao);
    lit_.Release();
    litPlain_.Release();
}

void InstancedDraws::free(GpuSet& s) {
    s.perMesh.clear();
    // A vertex array still reading the buffer keeps it alive, and its name may come back for
    // another set's: such an array is pointed again before it draws.
    for (auto& [vbo, v] : meshVaos_)
        if (s.buffer && v.copies == s.buffer) v.copies = 0;
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
    s.buffer = 0;
}

void InstancedDraws::upload(GpuSet& g, const MeshInstances& set) {
    g.version = set.version();
    scratch_.resize(set.items.size() * kCopyStride);
    float* f = reinterpret_cast<float*>(scratch_.data());
    for (const MeshInstance& it : set.items) {
        // Cosine and sine are worked out once per copy here, not per vertex. A yaw of pi/2 stores
        // (0, 1), with which turned() takes +x to -z.
        const float copy[kCopyFloats] = {it.position.x, it.position.y, it.position.z, it.scale,
                                         it.tint.r,     it.tint.g,     it.tint.b,     it.tint.a,
                                         std::cos(it.yaw), std::sin(it.yaw)};
        std::memcpy(f, copy, sizeof(copy));
        f += kCopyFloats;
    }
    // An existing buffer keeps its name and only gets new storage, so vertex arrays already
    // pointing at it stay right.
    if (!g.buffer) glGenBuffers(1, &g.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
    g.count = GLsizei(set.items.size());
    // The boxes depend on the copies: every vertex array is set up again with its box.
    for (auto& [vbo, pm] : g.perMesh) pm.serial = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint8_t>().swap(scratch_);
    ++uploads;
}

// Returns null when there is nothing to draw. The result points into the set's perMesh entries, so
// it must not be used after free() clears them.
const InstancedDraws::Draw* InstancedDraws::For(const std::shared_ptr<MeshInstances>& set, const MeshBuffers& mesh) {
    if (set) set->Realize();
    if (!set || set->items.empty() || !mesh.vbo) return nullptr;
    GpuSet& g = sets_[set.get()];
    // Sets are keyed by address, which a new set may inherit from a dead one. An expired owner
    // reveals that, and also marks an entry just created; version 0 then forces an upload,
    // provided no filled set reports version 0.
    if (g.owner.expired()) {
        free(g);
        g.owner = set;
        g.version = 0;
    }
    if (g.version != set->version()) upload(g, *set);
    MeshVao& v = meshVaos_[mesh.vbo];
    // A buffer name can come back for another mesh, so the serial decides whether the array still
    // fits.
    if (v.serial != mesh.serial) {
        v.serial = mesh.serial;
        if (!v.vao) glGenVertexArrays(1, &v.vao);
        glBindVertexArray(v.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        SetMeshAttributes(mesh.layout);
        for (GLuint a = 4; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            // Advances these attributes once per copy rather than once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        // Zero gets pointCopies() past its early return, as the attributes must be pointed afresh.
        v.copies = 0;
        pointCopies(v, g.buffer);
        glBindVertexArray(0);
    }
    PerMesh& pm = g.perMesh[mesh.vbo];
    // The box is worked out over all the copies, so it is kept until the mesh's serial changes or
    // upload() resets this one to 0.
    if (pm.serial != mesh.serial) {
        pm.serial = mesh.serial;
        const Bounds box = InstancesBounds({mesh.center, mesh.extents}, set->items);
        pm.draw.center = box.center;
        pm.draw.extents = box.extents;
    }
    pm.draw.vao = v.vao;
    pm.draw.copies = g.buffer;
    pm.draw.count = g.count;
    return &pm.draw;
}

// With the vertex array bound.
void InstancedDraws::pointCopies(MeshVao& v, GLuint copies) {
    if (v.copies == copies) return;
    v.copies = copies;
    glBindBuffer(GL_ARRAY_BUFFER, copies);
    auto at = [](int floats) { return reinterpret_cast<void*>(std::intptr_t(floats * sizeof(float))); };
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, kCopyStride, at(0));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, kCopyStride, at(4));
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, kCopyStride, at(8));
}

// For() does not repoint an array that is already set up. If sets A and B share a mesh, the array
// may still read B's copies when A's turn comes, and this call switches it back.
void InstancedDraws::Bind(GLuint vao, GLuint copies) {
    glBindVertexArray(vao);
    for (auto& [vbo, v] : meshVaos_)
        if (v.vao == vao) {
            pointCopies(v, copies);
            return;
        }
}

// Any Draw obtained earlier for this mesh names a deleted array afterwards; For() must be called
// again.
void InstancedDraws::MeshFreed(GLuint vbo) {
    auto it = meshVaos_.find(vbo);
    if (it == meshVaos_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    meshVaos_.erase(it);
}

void InstancedDraws::Sweep() {
    for (auto it = sets_.begin(); it != sets_.end();) {
        if (it->second.owner.expired()) {
            // The buffer is released before the erase, which would otherwise lose its name.
            free(it->second);
            it = sets_.erase(it);
        } else {
            ++it;
        }
    }
}

Program* InstancedDraws::LitProgram(bool textured) {
    Program& p = textured ? lit_ : litPlain_;
    bool& tried = textured ? litTried_ : litPlainTried_;
    // Each variant is built on first request and tried only once, so a failure is logged once and
    // later calls just return null.
    if (!tried) {
        tried = true;
        std::string log;
        if (!p.Build(kInstancedLitVertex, textured ? shaders::kSurfaceFragment : shaders::kPlainSurfaceFragment, log))
            Debug::LogError("Renderer: built-in instanced shader does not compile: " + log);
    }
    return p.valid() ? &p : nullptr;
}

}  // namespace engine::gles
