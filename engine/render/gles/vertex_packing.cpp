/*
 * Turns a Mesh into the compact vertex and index arrays meant for upload. PackMesh checks the
 * indices, picks one VertexLayout for the whole mesh, writes every vertex in that layout, folds
 * identical ones together through a hash table and finally rewrites the indices to match. The
 * arrays in PackedMesh keep their capacity between calls until Shrink releases them.
 */
#include "engine/render/gles/vertex_packing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/packing.hpp>

namespace engine::gles {

// Offsets follow from what is present: with uvs and 8-bit colour, uv is at 16, colour at 24 and
// the stride is 28; without uvs, colour is at 16 and the stride is 20. Every part is a multiple of
// four bytes, which hashVertex relies on.
VertexLayout VertexLayout::For(bool uv, bool halfColor) {
    VertexLayout l;
    l.uv = uv;
    l.halfColor = halfColor;
    int at = kNormalOffset + 4;
    if (uv) {
        l.uvOffset = at;
        at += 8;
    }
    l.colorOffset = at;
    at += halfColor ? 8 : 4;
    l.stride = at;
    return l;
}

void PackedMesh::Shrink(size_t keepBytes) {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (vertices.capacity() > keepBytes) std::vector<std::uint8_t>().swap(vertices);
    if (indices16.capacity() * sizeof(std::uint16_t) > keepBytes) std::vector<std::uint16_t>().swap(indices16);
    if (indices32.capacity() * sizeof(std::uint32_t) > keepBytes) std::vector<std::uint32_t>().swap(indices32);
}

namespace {

bool unitColor(const glm::vec4& c) {
    for (int k = 0; k < 4; ++k)
        if (!(c[k] >= 0.0f && c[k] <= 1.0f)) return false;  // NaN fails too
    return true;
}

// Expects v in [0, 1], as unitColor has checked. Halves round up: 0.5 gives 127.5, stored as 128.
std::uint8_t unorm8(float v) { return std::uint8_t(std::lround(double(v) * 255.0)); }

// FNV-1a over a vertex's bytes, a word at a time (strides are multiples of four).
std::uint32_t hashVertex(const std::uint8_t* v, int stride) {
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < stride; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, v + i, 4);
        h = (h ^ w) * 16777619u;
    }
    // Multiplication carries differences only towards higher bits, while the table index uses the
    // low ones, so the high bits are folded down.
    return h ^ (h >> 15);
}

}  // namespace

bool PackMesh(const Mesh& m, PackedMesh& out, std::string& error) {
    const size_t n = m.positions.size();
    // Cleared first, so a false return leaves counts of zero even if the arrays still hold an
    // earlier mesh.
    out.vertexCount = 0;
    out.indexCount = 0;
    if (n == 0 || m.indices.size() < 3) {
        error.clear();  // nothing to draw, and nothing wrong with that
        return false;
    }
    // Checked before any packing, because the indices are later used to look up remap, which has n
    // entries.
    for (std::uint32_t i : m.indices)
        if (i >= n) {
            error = "has index " + std::to_string(i) + " past its " + std::to_string(n) + " vertices";
            return false;
        }

    // A single colour outside [0, 1] switches the whole mesh to half floats, since all its
    // vertices share one stride.
    bool half = false;
    for (const glm::vec4& c : m.colors)
        if (!unitColor(c)) {
            half = true;
            break;
        }
    out.layout = VertexLayout::For(m.uvsDrawn && !m.uvs.empty(), half);
    const int stride = out.layout.stride;

    // Every vertex packed in order, then the repeats folded onto their first copy in place (a
    // vertex only ever moves down, onto a slot already read).
    out.vertices.resize(n * size_t(stride));
    glm::vec3 lo = m.positions[0], hi = m.positions[0];
    for (size_t i = 0; i < n; ++i) {
        std::uint8_t* v = out.vertices.data() + i * size_t(stride);
        const glm::vec3& p = m.positions[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        std::memcpy(v + kPositionOffset, &p.x, 12);
        // Attribute lists may be shorter than the positions: missing normals point up, missing uvs
        // are zero and missing colours white.
        const glm::vec3 nn = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
        const std::uint32_t normal = glm::packSnorm3x10_1x2(glm::vec4(glm::clamp(nn, -1.0f, 1.0f), 0.0f));
        std::memcpy(v + kNormalOffset, &normal, 4);
        if (out.layout.uv) {
            const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
            std::memcpy(v + out.layout.uvOffset, &uv.x, 8);
        }
        const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        if (half) {
            const std::uint32_t rg = glm::packHalf2x16(glm::vec2(c.r, c.g)), ba = glm::packHalf2x16(glm::vec2(c.b, c.a));
            std::memcpy(v + out.layout.colorOffset, &rg, 4);
            std::memcpy(v + out.layout.colorOffset + 4, &ba, 4);
        } else {
            const std::uint8_t rgba[4] = {unorm8(c.r), unorm8(c.g), unorm8(c.b), unorm8(c.a)};
            std::memcpy(v + out.layout.colorOffset, rgba, 4);
        }
    }
    out.lo = lo;
    out.hi = hi;

    std::vector<std::uint32_t> remap(n);
    // A power of two lets a mask replace the modulo, and at least 2n slots keep the table half
    // empty, so probing always ends. For n = 100 this gives 256.
    size_t slots = 16;
    while (slots < n * 2) slots *= 2;
    constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> table(slots, kEmpty);
    std::uint32_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t* v = out.vertices.data() + i * size_t(stride);
        size_t s = hashVertex(v, stride) & (slots - 1);
        while (true) {
            const std::uint32_t k = table[s];
            if (k == kEmpty) {
                // Corners A, B, A, C give remap 0, 1, 0, 2, and C moves from slot 3 to slot 2.
                // kept never exceeds i, so no unread vertex is overwritten.
                if (kept != i) std::memcpy(out.vertices.data() + size_t(kept) * size_t(stride), v, size_t(stride));
                table[s] = kept;
                remap[i] = kept++;
                break;
            }
            // Equal hashes are not enough: all bytes must match, so a collision moves on to the
            // next slot.
            if (std::memcmp(out.vertices.data() + size_t(k) * size_t(stride), v, size_t(stride)) == 0) {
                remap[i] = k;
                break;
            }
            s = (s + 1) & (slots - 1);
        }
    }
    out.vertexCount = kept;
    out.vertices.resize(size_t(kept) * size_t(stride));

    // Leftover indices that form no whole triangle are dropped: 8 become 6.
    const size_t count = m.indices.size() - m.indices.size() % 3;
    out.indexCount = count;
    // Decided on the folded count, so 70,000 vertices that fold to 40,000 still get 16-bit
    // indices.
    if (out.shortIndices()) {
        out.indices16.resize(count);
        for (size_t i = 0; i < count; ++i) out.indices16[i] = std::uint16_t(remap[m.indices[i]]);
        out.indices32.clear();
    } else {
        out.indices32.resize(count);
        for (size_t i = 0; i < count; ++i) out.indices32[i] = remap[m.indices[i]];
        out.indices16.clear();
    }
    return true;
}

}  // namespace engine::gles
