#include "content/level/mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/application.h"
#include "engine/render/backend.h"
#include "engine/render/components.h"

namespace content::kit {

float Hash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

float Fbm(float x, float y, int seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + i * 17) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;
}

float Rng::next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
}

void AddFace(Mesh& m, std::initializer_list<vec3> pts, vec3 inside, vec4 color, vec2 uvScale) {
    std::vector<vec3> p(pts);
    vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    if (glm::length(n) < 1e-9f) return;  // degenerate: nothing to draw
    n = glm::normalize(n);
    if (glm::dot(n, p[0] - inside) < 0) {
        std::reverse(p.begin(), p.end());
        n = -n;
    }
    vec3 ax = glm::normalize(p[1] - p[0]), ay = glm::cross(n, ax);
    auto base = std::uint32_t(m.positions.size());
    for (const vec3& q : p) {
        m.positions.push_back(q);
        m.normals.push_back(n);
        m.uvs.push_back(vec2(glm::dot(q - p[0], ax), glm::dot(q - p[0], ay)) * uvScale);
        m.colors.push_back(color);
    }
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + i);
        m.indices.push_back(base + i + 1);
    }
}

void AddSleeper(Mesh& m, vec3 pos, vec3 f, float d, vec4 color) {
    mat4 frame(vec4(f.z, 0, -f.x, 0), vec4(0, 1, 0, 0), vec4(f, 0), vec4(pos, 1));
    float shade = 0.85f + 0.3f * Hash(int(d * 10), 7, 3);
    vec4 c = color * vec4(vec3(shade), 1);
    auto P = [&](float x, float y, float z) { return vec3(frame * vec4(x, y, z, 1)); };
    vec3 inside = P(0, 0.37f, 0);
    AddFace(m, {P(-1.3f, 0.45f, -0.13f), P(-1.3f, 0.45f, 0.13f), P(1.3f, 0.45f, 0.13f), P(1.3f, 0.45f, -0.13f)}, inside, c);
    AddFace(m, {P(-1.3f, 0.30f, -0.13f), P(-1.3f, 0.45f, -0.13f), P(1.3f, 0.45f, -0.13f), P(1.3f, 0.30f, -0.13f)}, inside,
            c * 0.85f);
    AddFace(m, {P(-1.3f, 0.30f, 0.13f), P(-1.3f, 0.45f, 0.13f), P(1.3f, 0.45f, 0.13f), P(1.3f, 0.30f, 0.13f)}, inside,
            c * 0.85f);
}

void AddBox(Mesh& m, const mat4& t, vec3 lo, vec3 hi, vec4 color) {
    auto P = [&](float x, float y, float z) { return vec3(t * vec4(x, y, z, 1)); };
    vec3 c = P((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    AddFace(m, {P(lo.x, lo.y, lo.z), P(lo.x, hi.y, lo.z), P(hi.x, hi.y, lo.z), P(hi.x, lo.y, lo.z)}, c, color);
    AddFace(m, {P(lo.x, lo.y, hi.z), P(lo.x, hi.y, hi.z), P(hi.x, hi.y, hi.z), P(hi.x, lo.y, hi.z)}, c, color);
    AddFace(m, {P(lo.x, lo.y, lo.z), P(lo.x, hi.y, lo.z), P(lo.x, hi.y, hi.z), P(lo.x, lo.y, hi.z)}, c, color);
    AddFace(m, {P(hi.x, lo.y, lo.z), P(hi.x, hi.y, lo.z), P(hi.x, hi.y, hi.z), P(hi.x, lo.y, hi.z)}, c, color);
    AddFace(m, {P(lo.x, hi.y, lo.z), P(lo.x, hi.y, hi.z), P(hi.x, hi.y, hi.z), P(hi.x, hi.y, lo.z)}, c, color);
    AddFace(m, {P(lo.x, lo.y, lo.z), P(lo.x, lo.y, hi.z), P(hi.x, lo.y, hi.z), P(hi.x, lo.y, lo.z)}, c, color);
}

void AddBox(Mesh& m, vec3 lo, vec3 hi, vec4 color) { AddBox(m, mat4(1.0f), lo, hi, color); }

void AddShape(Mesh& m, const std::shared_ptr<Mesh>& shape, const mat4& t, vec4 color) {
    shape->colors.assign(shape->positions.size(), color);
    m.Append(*shape, t);
}

vec4 Brighter(vec4 c, float k) { return vec4(vec3(c) * k, c.a); }

mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }
mat4 At(vec3 p, float yawDegrees) { return glm::rotate(At(p), glm::radians(yawDegrees), vec3(0, 1, 0)); }

void AddRoof(Mesh& m, const mat4& t, vec3 base, float w, float l, float rise, vec4 color, vec4 gable) {
    auto P = [&](float x, float y, float z) { return vec3(t * vec4(base + vec3(x, y, z), 1)); };
    float hw = w / 2 + 0.3f, hl = l / 2 + 0.3f;
    vec3 inside = P(0, rise * 0.3f, 0);
    AddFace(m, {P(-hw, 0, -hl), P(0, rise, -hl), P(0, rise, hl), P(-hw, 0, hl)}, inside, color);
    AddFace(m, {P(hw, 0, -hl), P(0, rise, -hl), P(0, rise, hl), P(hw, 0, hl)}, inside, color);
    AddFace(m, {P(-w / 2, 0, -l / 2), P(0, rise, -l / 2), P(w / 2, 0, -l / 2)}, inside, gable);
    AddFace(m, {P(-w / 2, 0, l / 2), P(0, rise, l / 2), P(w / 2, 0, l / 2)}, inside, gable);
    AddFace(m, {P(-hw, 0, -hl), P(hw, 0, -hl), P(hw, 0, hl), P(-hw, 0, hl)}, P(0, 1, 0), color * 0.6f);
}

void AddHouse(Mesh& m, vec3 pos, float yaw, float w, float l, float h, vec4 wall, vec4 roof) {
    mat4 t = At(pos, yaw);
    AddBox(m, t, {-w / 2, -1.0f, -l / 2}, {w / 2, h, l / 2}, wall);
    AddRoof(m, t, {0, h, 0}, w, l, w * 0.45f, roof, wall * 0.9f);
    const vec4 window(0.16f, 0.20f, 0.26f, 1), door(0.35f, 0.22f, 0.14f, 1);
    for (float z = -l / 2 + 1.2f; z < l / 2 - 0.8f; z += 2.2f)
        for (float side : {-1.0f, 1.0f}) {
            float x = side * (w / 2 + 0.02f);
            AddBox(m, t, {std::min(x, x - side * 0.04f), h * 0.45f, z}, {std::max(x, x - side * 0.04f), h * 0.8f, z + 0.9f},
                   window);
        }
    AddBox(m, t, {-0.5f, 0, l / 2}, {0.5f, std::min(2.1f, h * 0.75f), l / 2 + 0.05f}, door);
}

namespace {
// A far tree's trunk: three sides meeting at the top, no base (it stands in the ground), four
// vertices where a cone of three segments takes eighteen.
std::shared_ptr<Mesh> farTrunk(float radius, float height) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    m->positions.push_back({0, h, 0});
    m->normals.push_back({0, 1, 0});
    for (int i = 0; i < 3; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 3.0f;
        m->positions.push_back({std::cos(a) * radius, -h, std::sin(a) * radius});
        m->normals.push_back({std::cos(a), 0, std::sin(a)});
    }
    m->uvs.assign(m->positions.size(), glm::vec2(0.0f));
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t k : {1 + i, 0u, 1 + (i + 1) % 3}) m->indices.push_back(k);
    return m;
}
// A near tree's trunk: a cone without its base, which stands in the ground and is never seen.
std::shared_ptr<Mesh> trunk(float radius, float height, int segments) {
    auto cone = engine::Meshes::Cone(radius, height, segments);
    auto m = std::make_shared<Mesh>();
    for (size_t i = 0; i + 2 < cone->indices.size(); i += 3) {
        if (cone->normals[cone->indices[i]].y < -0.999f) continue;  // the base
        for (size_t k = i; k < i + 3; ++k) {
            const std::uint32_t v = cone->indices[k];
            m->indices.push_back(std::uint32_t(m->positions.size()));
            m->positions.push_back(cone->positions[v]);
            m->normals.push_back(cone->normals[v]);
            m->uvs.push_back(cone->uvs[v]);
        }
    }
    return m;
}
}  // namespace

TreeSpec PickTree(Rng& rng, vec3 p, vec4 foliage) {
    TreeSpec t;
    t.p = p;
    t.s = rng.range(0.8f, 1.4f);
    t.evergreen = rng.next() < 0.55f;
    if (t.evergreen) {
        // Evergreens keep most of their green through the seasons.
        vec4 green = vec4(rng.range(0.10f, 0.16f), rng.range(0.28f, 0.36f), rng.range(0.12f, 0.18f), 1) *
                     glm::mix(vec4(1.0f), foliage, 0.3f);
        t.green = green;
    } else {
        vec4 green = vec4(rng.range(0.22f, 0.34f), rng.range(0.40f, 0.52f), rng.range(0.14f, 0.2f), 1) * foliage;
        t.green = green;
    }
    return t;
}

namespace {
// A tree of size `s` standing at `p`, its trunk in `trunkColor` and its crown in `green`, into `m` and
// (the stand-in) `far`, either of them null.
void addTreeShapes(Mesh* m, Mesh* far, bool evergreen, float s, vec3 p, vec4 trunkColor, vec4 green) {
    // Trunks are thin cones: their tips are hidden in the crown, their feet in the ground. The far stand-in
    // keeps the outline a player sees from afar (a trunk under a round or pointed crown) with
    // fewer sides and rings.
    if (evergreen) {
        if (m) {
            AddShape(*m, trunk(0.25f * s, 3.0f * s, 5), At(p + vec3(0, 1.5f * s, 0)), trunkColor);
            for (int k = 0; k < 2; ++k) {
                float r = (2.2f - 0.7f * k) * s, h = (4.2f - 0.8f * k) * s;
                AddShape(*m, engine::Meshes::Cone(r, h, 6), At(p + vec3(0, (1.5f + 2.4f * k) * s + h / 2, 0)),
                         Brighter(green, 1.0f + 0.15f * k));
            }
        }
        // From the lower tier's rim (1.5 s up) to the upper tier's tip (7.3 s up).
        if (far) {
            AddShape(*far, farTrunk(0.25f * s, 3.0f * s), At(p + vec3(0, 1.5f * s, 0)), trunkColor);
            AddShape(*far, engine::Meshes::Cone(2.2f * s, 5.8f * s, 5), At(p + vec3(0, 4.4f * s, 0)), Brighter(green, 1.07f));
        }
    } else {
        mat4 crown = glm::scale(At(p + vec3(0, 4.6f * s, 0)), vec3(1.0f, 0.85f, 1.0f));
        if (m) {
            AddShape(*m, trunk(0.3f * s, 4.4f * s, 5), At(p + vec3(0, 2.2f * s, 0)), trunkColor);
            AddShape(*m, engine::Meshes::Sphere(2.6f * s, 4, 6), crown, green);
        }
        if (far) {
            // Two rings would make a diamond; three keep it round against the sky.
            AddShape(*far, farTrunk(0.3f * s, 4.4f * s), At(p + vec3(0, 2.2f * s, 0)), trunkColor);
            AddShape(*far, engine::Meshes::Sphere(2.6f * s, 3, 5), crown, green);
        }
    }
}

const vec4 kTrunk(0.33f, 0.24f, 0.16f, 1);
}  // namespace

void AddTree(Mesh* m, const TreeSpec& t, Mesh* far) { addTreeShapes(m, far, t.evergreen, t.s, t.p, kTrunk, t.green); }

void AddTreeKind(Mesh* m, bool evergreen, Mesh* far) {
    // The trunk takes none of a copy's tint (alpha 0), the crown all of it, at its tier's brightness.
    addTreeShapes(m, far, evergreen, 1.0f, vec3(0.0f), vec4(vec3(kTrunk), 0.0f), vec4(1.0f));
}

engine::MeshInstance TreeCopy(const TreeSpec& t) {
    engine::MeshInstance c;
    c.position = t.p;
    c.scale = t.s;
    c.tint = t.green;
    return c;
}

void AddTree(Mesh& m, Rng& rng, vec3 p, vec4 foliage, Mesh* far) { AddTree(&m, PickTree(rng, p, foliage), far); }

void Sweep(Mesh& m, const std::vector<LinePoint>& line, float across, const std::vector<vec2>& profile,
           const std::vector<vec4>& colors) {
    if (line.size() < 2 || profile.size() < 2) return;
    vec2 centroid(0);
    for (vec2 p : profile) centroid += p;
    centroid /= float(profile.size());
    for (size_t e = 0; e < profile.size(); ++e) {
        vec2 a2 = profile[e], b2 = profile[(e + 1) % profile.size()];
        vec2 edge = b2 - a2;
        vec2 n2(edge.y, -edge.x);
        if (glm::dot(n2, (a2 + b2) * 0.5f - centroid) < 0) n2 = -n2;
        n2 = glm::normalize(n2);
        if (n2.y < -0.9f) continue;  // undersides are never seen
        auto base = std::uint32_t(m.positions.size());
        for (const LinePoint& pp : line) {
            for (vec2 q : {a2, b2}) {
                m.positions.push_back(pp.pos + pp.right * (q.x + across) + vec3(0, q.y, 0));
                m.normals.push_back(glm::normalize(pp.right * n2.x + vec3(0, n2.y, 0)));
                m.uvs.push_back({q.x + q.y, pp.distance * 0.5f});
                m.colors.push_back(colors[e % colors.size()]);
            }
        }
        // Which way round is clockwise from outside follows from the first quad.
        vec3 p0 = m.positions[base], p1 = m.positions[base + 1], p2 = m.positions[base + 3];
        vec3 outward = glm::normalize(line.front().right * n2.x + vec3(0, n2.y, 0));
        bool keep = glm::dot(glm::cross(p1 - p0, p2 - p0), outward) > 0;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            std::uint32_t a = base + std::uint32_t(i * 2), b = a + 1, c = a + 3, d = a + 2;
            if (keep) {
                for (std::uint32_t k : {a, b, c, a, c, d}) m.indices.push_back(k);
            } else {
                for (std::uint32_t k : {a, c, b, a, d, c}) m.indices.push_back(k);
            }
        }
    }
}

std::shared_ptr<engine::Texture> NoiseTexture(int size, vec3 dark, vec3 light, int seed, float grain) {
    auto t = std::make_shared<engine::Texture>();
    t->name = "noise";
    // Made when first uploaded: a run that never draws makes none of its pixels.
    t->Defer(size, size, [dark, light, seed, grain](engine::Texture& tex) {
        const int side = tex.width;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Tileable: the noise wraps at the texture's edge.
                float u = float(x) / side, v = float(y) / side;
                float n = 0;
                for (int o = 0; o < 3; ++o) {
                    float f = float(4 << o);
                    auto wrapped = [&](float px, float py) {
                        int ix = int(px) % int(f), iy = int(py) % int(f);
                        return Hash(ix, iy, seed + o);
                    };
                    float px = u * f, py = v * f;
                    int ix = int(px), iy = int(py);
                    float fx = px - ix, fy = py - iy;
                    float a = wrapped(float(ix), float(iy)), b = wrapped(float(ix + 1), float(iy));
                    float c = wrapped(float(ix), float(iy + 1)), d = wrapped(float(ix + 1), float(iy + 1));
                    n += glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy) / float(1 << o);
                }
                n = n / 1.75f * (1 - grain) + Hash(x, y, seed + 99) * grain;
                vec3 c = glm::mix(dark, light, std::clamp(n, 0.0f, 1.0f)) * 255.0f;
                std::uint8_t* p = &tex.pixels[(size_t(y) * size_t(side) + size_t(x)) * 4];
                p[0] = std::uint8_t(c.r);
                p[1] = std::uint8_t(c.g);
                p[2] = std::uint8_t(c.b);
                p[3] = 255;
            }
    });
    return t;
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader, std::shared_ptr<engine::Texture> tex,
                                               vec2 scale) {
    auto m = std::make_shared<engine::Material>(shader);
    m->mainTexture = std::move(tex);
    m->mainTextureScale = scale;
    return m;
}

void Settle(const std::shared_ptr<Mesh>& mesh, const engine::Material* material) {
    if (!mesh) return;
    mesh->keepCpuCopy = false;
    // Drawn without a picture, uvs would only take room (the shader then reads (0, 0)).
    if (material && !material->mainTexture) {
        mesh->uvsDrawn = false;
        std::vector<glm::vec2>().swap(mesh->uvs);
    }
    mesh->positions.shrink_to_fit();
    mesh->normals.shrink_to_fit();
    mesh->uvs.shrink_to_fit();
    mesh->colors.shrink_to_fit();
    mesh->indices.shrink_to_fit();
    engine::Graphics::Prepare(mesh);
}

namespace {
// The arrays grew by doubling while the mesh was built; they keep no more than they hold.
void fit(Mesh& m) {
    m.positions.shrink_to_fit();
    m.normals.shrink_to_fit();
    m.uvs.shrink_to_fit();
    m.colors.shrink_to_fit();
    m.indices.shrink_to_fit();
}
}  // namespace

std::shared_ptr<Mesh> Deferred(const std::string& name, std::function<void(Mesh&)> make) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->Defer([make = std::move(make)](Mesh& mesh) {
        make(mesh);
        fit(mesh);
    });
    if (!engine::Application::isHeadless()) m->Realize();
    return m;
}

engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    Settle(mesh, material.get());
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return go;
}

Palette MakePalette() {
    Palette p;
    p.painted = MakeMaterial("Standard");
    p.lamps = MakeMaterial("Unlit");
    p.grass = MakeMaterial("Standard", NoiseTexture(64, {0.66f, 0.72f, 0.60f}, {1.0f, 1.0f, 0.94f}, 5, 0.45f));
    p.gravel = MakeMaterial("Standard", NoiseTexture(32, {0.70f, 0.70f, 0.70f}, {1.0f, 1.0f, 1.0f}, 9, 0.6f), {2, 2});
    return p;
}

}  // namespace content::kit
