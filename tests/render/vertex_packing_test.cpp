// The GPU copy of a mesh: its layout follows what the mesh has, repeated corners are stored once,
// and every triangle keeps the corners it had (read back here from the packed bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/packing.hpp>

#include "engine/render/gles/vertex_packing.h"

namespace {

using engine::Mesh;
using engine::gles::PackedMesh;
using engine::gles::PackMesh;

struct Corner {
    glm::vec3 position, normal;
    glm::vec2 uv;
    glm::vec4 color;
};

Corner readCorner(const PackedMesh& p, size_t vertex) {
    const std::uint8_t* v = p.vertices.data() + vertex * size_t(p.layout.stride);
    Corner c{};
    std::memcpy(&c.position.x, v + engine::gles::kPositionOffset, 12);
    std::uint32_t n;
    std::memcpy(&n, v + engine::gles::kNormalOffset, 4);
    c.normal = glm::vec3(glm::unpackSnorm3x10_1x2(n));
    if (p.layout.uv) std::memcpy(&c.uv.x, v + p.layout.uvOffset, 8);
    if (p.layout.halfColor) {
        std::uint32_t rg, ba;
        std::memcpy(&rg, v + p.layout.colorOffset, 4);
        std::memcpy(&ba, v + p.layout.colorOffset + 4, 4);
        c.color = glm::vec4(glm::unpackHalf2x16(rg), glm::unpackHalf2x16(ba));
    } else {
        const std::uint8_t* b = v + p.layout.colorOffset;
        c.color = glm::vec4(b[0], b[1], b[2], b[3]) / 255.0f;
    }
    return c;
}

std::uint32_t packedIndex(const PackedMesh& p, size_t k) { return p.shortIndices() ? p.indices16[k] : p.indices32[k]; }

// Every corner of every triangle reads back as the mesh gave it, to the precision of its format.
void expectSameTriangles(const Mesh& m, const PackedMesh& p) {
    ASSERT_EQ(p.indexCount, m.indices.size() - m.indices.size() % 3);
    ASSERT_EQ(p.vertices.size(), p.vertexCount * size_t(p.layout.stride));
    const float colorStep = p.layout.halfColor ? 2e-3f : 0.5f / 255.0f + 1e-6f;
    for (size_t k = 0; k < p.indexCount; ++k) {
        const std::uint32_t src = m.indices[k], dst = packedIndex(p, k);
        ASSERT_LT(dst, p.vertexCount);
        const Corner c = readCorner(p, dst);
        EXPECT_EQ(c.position, m.positions[src]) << "corner " << k;
        const glm::vec3 n = src < m.normals.size() ? m.normals[src] : glm::vec3(0, 1, 0);
        EXPECT_LE(glm::length(c.normal - n), 4e-3f) << "corner " << k;
        const glm::vec2 uv = src < m.uvs.size() ? m.uvs[src] : glm::vec2(0.0f);
        if (p.layout.uv) {
            EXPECT_EQ(c.uv, uv) << "corner " << k;
        }
        const glm::vec4 col = src < m.colors.size() ? m.colors[src] : glm::vec4(1.0f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.color[i], col[i], colorStep * std::max(1.0f, col[i])) << "corner " << k;
    }
}

std::shared_ptr<Mesh> withoutUvs(std::shared_ptr<Mesh> m) {
    m->uvs.clear();
    return m;
}
std::shared_ptr<Mesh> colored(std::shared_ptr<Mesh> m, glm::vec4 c) {
    m->colors.assign(m->positions.size(), c);
    return m;
}
// `n` vertices, of which only `distinct` differ; one triangle after another over them.
std::shared_ptr<Mesh> strip(size_t n, size_t distinct) {
    auto m = std::make_shared<Mesh>();
    for (size_t i = 0; i < n; ++i) {
        const float x = float(i % distinct);
        m->positions.push_back({x, x * 0.5f, 1});
        m->normals.push_back({0, 0, -1});
        m->indices.push_back(std::uint32_t(i));
    }
    m->indices.resize(m->indices.size() - m->indices.size() % 3);
    return m;
}

struct PackCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> mesh;
    bool uv, halfColor;
    int stride;
    size_t vertices;  // after repeated corners are folded
    bool shortIndices;
};

class Packing : public ::testing::TestWithParam<PackCase> {};

TEST_P(Packing, KeepsEveryTriangleInTheSmallestLayout) {
    const PackCase& c = GetParam();
    const auto m = c.mesh();
    PackedMesh p;
    std::string why;
    ASSERT_TRUE(PackMesh(*m, p, why)) << why;
    EXPECT_EQ(p.layout.uv, c.uv);
    EXPECT_EQ(p.layout.halfColor, c.halfColor);
    EXPECT_EQ(p.layout.stride, c.stride);
    EXPECT_EQ(p.vertexCount, c.vertices);
    EXPECT_EQ(p.shortIndices(), c.shortIndices);
    expectSameTriangles(*m, p);
    const engine::Bounds b = m->bounds();
    EXPECT_LE(glm::length(p.lo - b.min()), 1e-4f);
    EXPECT_LE(glm::length(p.hi - b.max()), 1e-4f);
}

using namespace engine::Meshes;
INSTANTIATE_TEST_SUITE_P(
    Render, Packing,
    ::testing::Values(
        // A box's corners differ in their normals: nothing to fold. No colours: white, 8 bits.
        PackCase{"BoxWithUvs", [] { return Box(); }, true, false, 28, 24, true},
        PackCase{"BoxWithoutUvs", [] { return withoutUvs(Box()); }, false, false, 20, 24, true},
        // Uvs its material never reads (no picture) stay out, though the arrays have them.
        PackCase{"BoxWithUvsNotDrawn", [] { auto m = Box(); m->uvsDrawn = false; return m; }, false, false, 20, 24, true},
        // Colours above 1 brighten: half floats keep them.
        PackCase{"BrightBox", [] { return colored(Box(), {2, 0.5f, 0, 1}); }, true, true, 32, 24, true},
        PackCase{"BrightBoxWithoutUvs", [] { return colored(withoutUvs(Box()), {1, 1, 1, 1.5f}); }, false, true, 24, 24, true},
        PackCase{"BoxInUnitColours", [] { return colored(Box(), {0.2f, 0.6f, 0.4f, 1}); }, true, false, 28, 24, true},
        // A cone is built triangle by triangle: its rim is shared along the side (7 + 6 tips: the
        // seam's two ends, at 0 and 2π, differ in the last bit) and, without uvs, around the base
        // too (7 + its centre); with uvs the base's corners stay apart (12 + the centre).
        // Only corners that pack to the very same bytes are folded.
        PackCase{"ConeWithoutUvs", [] { return withoutUvs(Cone(0.5f, 1, 6)); }, false, false, 20, 21, true},
        PackCase{"ConeWithUvs", [] { return Cone(0.5f, 1, 6); }, true, false, 28, 26, true},
        // Index width follows the vertices left after folding.
        PackCase{"ManyVerticesFoldingToFew", [] { return strip(70002, 3); }, false, false, 20, 3, true},
        PackCase{"ManyDistinctVertices", [] { return strip(70002, 70002); }, false, false, 20, 70002, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackingRefuses, WhatCannotBeDrawn) {
    PackedMesh p;
    std::string why = "stale";
    EXPECT_FALSE(PackMesh(Mesh{}, p, why));
    EXPECT_EQ(why, "") << "an empty mesh is nothing to report";

    auto bad = Box();
    bad->indices[4] = 99;
    EXPECT_FALSE(PackMesh(*bad, p, why));
    EXPECT_EQ(why, "has index 99 past its 24 vertices");

    // A trailing partial triangle is left out, the rest packed.
    auto partial = Box();
    partial->indices.push_back(0);
    ASSERT_TRUE(PackMesh(*partial, p, why));
    EXPECT_EQ(p.indexCount, Box()->indices.size());
}

TEST(PackingScratch, ShrinksOnlyPastWhatItKeeps) {
    PackedMesh p;
    std::string why;
    ASSERT_TRUE(PackMesh(*strip(70002, 70002), p, why));
    p.Shrink(size_t(1) << 30);
    EXPECT_GT(p.vertices.capacity(), 0u);
    p.Shrink(1024);
    EXPECT_EQ(p.vertices.capacity(), 0u);
    EXPECT_EQ(p.indices32.capacity(), 0u);
    EXPECT_EQ(p.vertexCount, 70002u) << "what the arrays described stays";
}

}  // namespace
