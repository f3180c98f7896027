#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>
#include <utility>
#include <glm/gtc/constants.hpp>

namespace engine {

std::uint64_t Mesh::NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::Defer(std::function<void(Mesh&)> make) {
    released_ = false;
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    maker_ = std::move(make);
    remake_ = nullptr;
    rearmed_ = false;
    Touch();
}

void Mesh::realize() {
    // Taken out first: what the maker calls may ask for the arrays again.
    auto make = std::move(maker_);
    maker_ = nullptr;
    const bool again = rearmed_;
    const std::uint64_t version = version_;
    rearmed_ = false;
    released_ = false;
    make(*this);
    // Made again, the arrays are those a backend's copy was made from: the version stays (even
    // if the maker touched the mesh as it built it).
    if (again) version_ = version;
    else Touch();
    remake_ = std::move(make);
}

Bounds TransformedBounds(const Bounds& local, const glm::mat4& m) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c = local.center + local.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Mesh::bounds() const {
    // Meshes are made shared and never const themselves; only this view of them is.
    if (maker_ && !rearmed_) const_cast<Mesh*>(this)->realize();
    if (released_) return releasedBounds_;
    if (positions.empty()) return {};
    glm::vec3 lo = positions[0], hi = positions[0];
    for (auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::ReleaseCpuData() {
    if (released_) return;
    releasedBounds_ = bounds();
    released_ = true;
    // swap, not clear: clear keeps the capacity.
    std::vector<glm::vec3>().swap(positions);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec2>().swap(uvs);
    std::vector<glm::vec4>().swap(colors);
    std::vector<std::uint32_t>().swap(indices);
    if (remake_) {
        maker_ = remake_;
        rearmed_ = true;
    }
}

void Mesh::RecalculateNormals() {
    Realize();
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Front faces are clockwise seen from outside; in these left-handed axes that makes the
        // outward normal (b-a) x (c-a).
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        n = l > 0 ? n / l : glm::vec3(0, 1, 0);
    }
    Touch();
}

void Mesh::Append(const Mesh& o, const glm::mat4& m) {
    Realize();
    if (o.maker_) const_cast<Mesh&>(o).realize();
    auto base = std::uint32_t(positions.size());
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    bool withColors = !colors.empty() || !o.colors.empty();
    if (withColors && colors.size() < positions.size()) colors.resize(positions.size(), glm::vec4(1.0f));
    for (size_t i = 0; i < o.positions.size(); ++i) {
        positions.push_back(glm::vec3(m * glm::vec4(o.positions[i], 1.0f)));
        normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : glm::vec3(0, 1, 0));
        uvs.push_back(i < o.uvs.size() ? o.uvs[i] : glm::vec2(0.0f));
        if (withColors) colors.push_back(i < o.colors.size() ? o.colors[i] : glm::vec4(1.0f));
    }
    // A mirroring matrix turns clockwise triangles anticlockwise; swap two corners so the copies
    // still face outwards.
    if (glm::determinant(glm::mat3(m)) < 0) {
        size_t n = o.indices.size() - o.indices.size() % 3;
        for (size_t i = 0; i < n; i += 3) {
            indices.push_back(base + o.indices[i]);
            indices.push_back(base + o.indices[i + 2]);
            indices.push_back(base + o.indices[i + 1]);
        }
    } else {
        for (auto i : o.indices) indices.push_back(base + i);
    }
    Touch();
}

namespace {
// Adds a quad with corners in order a b c d, clockwise as seen from the side it faces.
void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = std::uint32_t(m.positions.size());
    for (auto p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}
}  // namespace

namespace Meshes {

std::shared_ptr<Mesh> Box(glm::vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    glm::vec3 h = size * 0.5f;
    // Each face: corners clockwise when looking at the face from outside.
    quad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});  // back (-Z)
    quad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});      // front (+Z)
    quad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});  // left
    quad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});      // right
    quad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});      // top
    quad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});  // bottom
    return m;
}

std::shared_ptr<Mesh> Plane(float width, float depth, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = float(x) / cellsX, v = float(z) / cellsZ;
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            std::uint32_t i0 = std::uint32_t(z * (cellsX + 1) + x), i1 = i0 + 1;
            std::uint32_t i2 = i0 + std::uint32_t(cellsX + 1), i3 = i2 + 1;
            // Seen from above (+Y): i0 → i2 → i3 is clockwise.
            for (std::uint32_t i : {i0, i2, i3, i0, i3, i1}) m->indices.push_back(i);
        }
    return m;
}

std::shared_ptr<Mesh> Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float w = width * 0.5f, h = height * 0.5f;
    quad(*m, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
    return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    segments = std::max(3, segments);
    float h = height * 0.5f;
    const float step = glm::two_pi<float>() / segments;
    for (int i = 0; i < segments; ++i) {
        float a0 = i * step, a1 = (i + 1) * step;
        glm::vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        glm::vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        glm::vec3 n = glm::normalize(glm::vec3(std::cos((a0 + a1) * 0.5f), 0, std::sin((a0 + a1) * 0.5f)));
        // Side, then caps (fans split into triangles sharing the centre).
        quad(*m, p0 + glm::vec3(0, -h, 0), p0 + glm::vec3(0, h, 0), p1 + glm::vec3(0, h, 0), p1 + glm::vec3(0, -h, 0), n);
        // One texture wraps once around the side rather than once per segment.
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        auto* uv = &m->uvs[m->uvs.size() - 4];
        uv[0] = {u0, 0};
        uv[1] = {u0, 1};
        uv[2] = {u1, 1};
        uv[3] = {u1, 0};
        auto base = std::uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {{0, h, 0}, p0 + glm::vec3(0, h, 0), p1 + glm::vec3(0, h, 0)});
        m->normals.insert(m->normals.end(), 3, {0, 1, 0});
        m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
        for (std::uint32_t k : {0u, 2u, 1u}) m->indices.push_back(base + k);
        base = std::uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {{0, -h, 0}, p0 + glm::vec3(0, -h, 0), p1 + glm::vec3(0, -h, 0)});
        m->normals.insert(m->normals.end(), 3, {0, -1, 0});
        m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
        for (std::uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
    }
    return m;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cone";
    segments = std::max(3, segments);
    float h = height * 0.5f;
    const float step = glm::two_pi<float>() / segments;
    for (int i = 0; i < segments; ++i) {
        float a0 = i * step, a1 = (i + 1) * step, am = (a0 + a1) * 0.5f;
        glm::vec3 p0{std::cos(a0) * radius, -h, std::sin(a0) * radius};
        glm::vec3 p1{std::cos(a1) * radius, -h, std::sin(a1) * radius};
        auto slope = [&](float a) { return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height)); };
        auto base = std::uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {p0, {0, h, 0}, p1});
        m->normals.insert(m->normals.end(), {slope(a0), slope(am), slope(a1)});
        m->uvs.insert(m->uvs.end(), {{float(i) / segments, 0}, {(i + 0.5f) / segments, 1}, {float(i + 1) / segments, 0}});
        for (std::uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
        base = std::uint32_t(m->positions.size());
        m->positions.insert(m->positions.end(), {{0, -h, 0}, p0, p1});
        m->normals.insert(m->normals.end(), 3, {0, -1, 0});
        m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
        for (std::uint32_t k : {0u, 1u, 2u}) m->indices.push_back(base + k);
    }
    return m;
}

namespace {
std::shared_ptr<Mesh> sphereLike(float radius, int rings, int segments, float maxPolar, bool inward) {
    auto m = std::make_shared<Mesh>();
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    for (int r = 0; r <= rings; ++r) {
        float polar = maxPolar * float(r) / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float az = glm::two_pi<float>() * float(s) / segments;
            glm::vec3 n{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
            m->positions.push_back(n * radius);
            m->normals.push_back(inward ? -n : n);
            m->uvs.push_back({float(s) / segments, 1.0f - float(r) / rings});  // v = 1 at the top
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = std::uint32_t(r * (segments + 1) + s), b = a + 1;
            std::uint32_t c = a + std::uint32_t(segments + 1), d = c + 1;
            if (inward) {
                for (std::uint32_t i : {a, d, b, a, c, d}) m->indices.push_back(i);
            } else {
                for (std::uint32_t i : {a, b, d, a, d, c}) m->indices.push_back(i);
            }
        }
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments) {
    auto m = sphereLike(radius, rings, segments, glm::pi<float>(), false);
    m->name = "Sphere";
    return m;
}

std::shared_ptr<Mesh> Dome(float radius, int rings, int segments) {
    // A little past the horizon, so the sky meets the fog below it.
    auto m = sphereLike(radius, rings, segments, glm::half_pi<float>() * 1.15f, true);
    m->name = "Dome";
    return m;
}

}  // namespace Meshes
}  // namespace engine
