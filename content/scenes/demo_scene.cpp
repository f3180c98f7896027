#include "content/scenes/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <memory>
#include <vector>

#include "content/level/mesh_kit.h"
#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/world.h"
#include "engine/render/backend.h"
#include "engine/render/components.h"
#include "engine/render/instanced_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace content {
namespace {

using engine::Mesh;
using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace content::kit;

// ---- look ---------------------------------------------------------------------------------

const char* const kSkyShader = "Demo/Sky";
const vec4 kHorizon{0.74f, 0.82f, 0.90f, 1};
const vec4 kZenith{0.30f, 0.50f, 0.82f, 1};
const vec3 kToSun = glm::normalize(vec3(-0.55f, 0.52f, 0.65f));  // ahead, to the left, fairly high
constexpr float kFogDensity = 0.0032f;

// ---- the line -----------------------------------------------------------------------------

struct PathPoint {
    vec3 pos;
    vec3 forward, right;
    float distance;
};

// Straight ahead (+Z), then a long right-hand curve, then straight again.
std::vector<PathPoint> trackPath() {
    std::vector<PathPoint> out;
    const float step = 2.0f, straight1 = 200, radius = 260, curveAngle = glm::radians(55.0f), straight2 = 180;
    const float curveLength = radius * curveAngle, total = straight1 + curveLength + straight2;
    vec3 p(0, 0, -120);
    float heading = 0;
    for (float d = 0; d <= total + 0.01f; d += step) {
        vec3 f(std::sin(heading), 0, std::cos(heading));
        out.push_back({p, f, vec3(f.z, 0, -f.x), d});
        // Heading turns along the curve only, by the arc length covered in this step.
        float a = d, b = d + step;
        float inCurve = std::max(0.0f, std::min(b, straight1 + curveLength) - std::max(a, straight1));
        float mid = heading + 0.5f * inCurve / radius;
        p += vec3(std::sin(mid), 0, std::cos(mid)) * step;
        heading += inCurve / radius;
    }
    return out;
}

float distanceToPath(const std::vector<PathPoint>& path, vec2 xz) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        vec2 a(path[i].pos.x, path[i].pos.z), b(path[i + 1].pos.x, path[i + 1].pos.z);
        vec2 ab = b - a;
        float t = std::clamp(glm::dot(xz - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(xz - (a + ab * t)));
    }
    return best;
}

// ---- mesh building ------------------------------------------------------------------------

// A cross-section (x across, y up; convex, any order around) swept along the path, flat-shaded
// edge by edge. `colors` gives each edge's colour.
void sweep(Mesh& m, const std::vector<PathPoint>& path, size_t first, size_t last, float across,
           const std::vector<vec2>& profile, const std::vector<vec4>& colors) {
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
        for (size_t i = first; i <= last; ++i) {
            const PathPoint& pp = path[i];
            for (vec2 q : {a2, b2}) {
                m.positions.push_back(pp.pos + pp.right * (q.x + across) + vec3(0, q.y, 0));
                m.normals.push_back(glm::normalize(pp.right * n2.x + vec3(0, n2.y, 0)));
                m.uvs.push_back({q.x + q.y, pp.distance * 0.5f});
                m.colors.push_back(colors[e % colors.size()]);
            }
        }
        // Which way round is clockwise from outside follows from the first quad.
        vec3 p0 = m.positions[base], p1 = m.positions[base + 1], p2 = m.positions[base + 3];
        vec3 outward = glm::normalize(path[first].right * n2.x + vec3(0, n2.y, 0));
        bool keep = glm::dot(glm::cross(p1 - p0, p2 - p0), outward) > 0;
        for (size_t i = 0; i + first < last; ++i) {
            std::uint32_t a = base + std::uint32_t(i * 2), b = a + 1, c = a + 3, d = a + 2;
            if (keep) {
                for (std::uint32_t k : {a, b, c, a, c, d}) m.indices.push_back(k);
            } else {
                for (std::uint32_t k : {a, c, b, a, d, c}) m.indices.push_back(k);
            }
        }
    }
}

engine::GameObject* meshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    content::kit::Settle(mesh, material.get());  // nothing reads the demo's meshes back
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return go;
}

std::shared_ptr<engine::Material> material(const std::string& shader, std::shared_ptr<engine::Texture> tex = nullptr,
                                           vec2 scale = {1, 1}) {
    auto m = std::make_shared<engine::Material>(shader);
    m->mainTexture = std::move(tex);
    m->mainTextureScale = scale;
    return m;
}

// ---- ground -------------------------------------------------------------------------------

// Flat under the line, rolling away from it, rising into hills far off; sampled once on a grid
// that the terrain mesh and everything standing on it share.
class DemoGround {
public:
    static constexpr float kX0 = -500, kZ0 = -400, kSize = 1000, kCell = 12.5f;
    static constexpr int kCells = int(kSize / kCell), kN = kCells + 1;

    explicit DemoGround(const std::vector<PathPoint>& path) : path(&path) {
        heights_.resize(size_t(kN) * kN);
        distances_.resize(size_t(kN) * kN);
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i) {
                float x = kX0 + i * kCell, z = kZ0 + j * kCell;
                float d = distanceToPath(path, {x, z});
                distances_[size_t(j) * kN + i] = d;
                heights_[size_t(j) * kN + i] = shape(x, z, d);
            }
    }

    const std::vector<PathPoint>* path;

    float gridHeight(int i, int j) const {
        return heights_[size_t(std::clamp(j, 0, kN - 1)) * kN + size_t(std::clamp(i, 0, kN - 1))];
    }
    float gridDistance(int i, int j) const { return distances_[size_t(j) * kN + size_t(i)]; }
    vec3 gridNormal(int i, int j) const {
        return glm::normalize(vec3(gridHeight(i - 1, j) - gridHeight(i + 1, j), 2 * kCell,
                                   gridHeight(i, j - 1) - gridHeight(i, j + 1)));
    }
    // On the mesh's triangles, so what stands on the ground meets it.
    float height(float x, float z) const {
        float gx = std::clamp((x - kX0) / kCell, 0.0f, float(kCells) - 1e-3f);
        float gz = std::clamp((z - kZ0) / kCell, 0.0f, float(kCells) - 1e-3f);
        int i = int(gx), j = int(gz);
        float fx = gx - i, fz = gz - j;
        float h00 = gridHeight(i, j), h10 = gridHeight(i + 1, j), h01 = gridHeight(i, j + 1), h11 = gridHeight(i + 1, j + 1);
        // Cells are split along the (i, j) to (i + 1, j + 1) diagonal.
        if (fz >= fx) return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
        return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
    }

private:
    std::vector<float> heights_, distances_;

    static float shape(float x, float z, float d) {
        float rolling = (Fbm(x * 0.006f, z * 0.006f, 3) - 0.45f) * 38.0f + (Fbm(x * 0.03f, z * 0.03f, 11) - 0.5f) * 4.0f;
        float flat = glm::smoothstep(10.0f, 70.0f, d);
        float hills = glm::smoothstep(150.0f, 420.0f, d) * 45.0f * Fbm(x * 0.004f + 7, z * 0.004f, 5);
        return -0.05f + rolling * flat + hills;
    }
};

void buildTerrain(const DemoGround& g, const std::shared_ptr<engine::Material>& mat) {
    engine::GameObject* root = engine::GameObject::Create("Terrain");
    const int chunks = 5, per = DemoGround::kCells / chunks;
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            auto m = std::make_shared<Mesh>();
            m->name = "TerrainChunk";
            const int n = per + 1;
            for (int j = cz * per; j <= (cz + 1) * per; ++j)
                for (int i = cx * per; i <= (cx + 1) * per; ++i) {
                    float x = DemoGround::kX0 + i * DemoGround::kCell, z = DemoGround::kZ0 + j * DemoGround::kCell;
                    vec3 nrm = g.gridNormal(i, j);
                    m->positions.push_back({x, g.gridHeight(i, j), z});
                    m->normals.push_back(nrm);
                    m->uvs.push_back({x / 6.0f, z / 6.0f});
                    // Meadow greens in patches, drier on slopes, worn near the line.
                    float patch = Fbm(x * 0.02f, z * 0.02f, 21), fine = Fbm(x * 0.09f, z * 0.09f, 23);
                    vec3 c = glm::mix(vec3(0.27f, 0.48f, 0.17f), vec3(0.55f, 0.68f, 0.30f), glm::smoothstep(0.3f, 0.7f, patch));
                    c *= 0.85f + 0.3f * fine;
                    c = glm::mix(c, vec3(0.56f, 0.55f, 0.35f), std::clamp((1 - nrm.y) * 3.0f, 0.0f, 0.6f));
                    c = glm::mix(vec3(0.45f, 0.42f, 0.32f), c, glm::smoothstep(3.0f, 9.0f, g.gridDistance(i, j)));
                    m->colors.push_back(vec4(c, 1));
                }
            for (int j = 0; j < per; ++j)
                for (int i = 0; i < per; ++i) {
                    auto a = std::uint32_t(j * n + i), b = a + 1, c = a + std::uint32_t(n), d = c + 1;
                    for (std::uint32_t k : {a, c, d, a, d, b}) m->indices.push_back(k);
                }
            meshObject("Chunk", m, mat, root->transform());
        }
}

// ---- track --------------------------------------------------------------------------------

constexpr float kDemoRailTop = 0.62f;
constexpr float kDemoHalfGauge = 0.7175f;  // rail head centres

void buildTrack(const std::vector<PathPoint>& path, const std::shared_ptr<engine::Material>& mat) {
    engine::GameObject* root = engine::GameObject::Create("Track");
    const vec4 ballastTop(0.56f, 0.53f, 0.49f, 1), ballastSide(0.47f, 0.44f, 0.40f, 1);
    const vec4 sleeper(0.36f, 0.27f, 0.19f, 1), steel(0.42f, 0.40f, 0.39f, 1), head(0.78f, 0.78f, 0.80f, 1);
    const std::vector<vec2> ballast = {{-2.3f, -0.05f}, {-1.55f, 0.32f}, {1.55f, 0.32f}, {2.3f, -0.05f}};
    // Rail: a head on a web on a foot, as one convex outline per part.
    // Rails as a plain bar: from a few metres away the web and foot are not to be seen.
    const std::vector<vec2> rail = {{-0.036f, 0.45f}, {-0.036f, 0.62f}, {0.036f, 0.62f}, {0.036f, 0.45f}};
    const size_t perChunk = 30;  // path points (2 m apart)
    for (size_t first = 0; first + 1 < path.size(); first += perChunk) {
        size_t last = std::min(first + perChunk, path.size() - 1);
        auto m = std::make_shared<Mesh>();
        m->name = "TrackChunk";
        sweep(*m, path, first, last, 0, ballast, {ballastSide, ballastTop, ballastSide, ballastSide});
        for (float side : {-kDemoHalfGauge, kDemoHalfGauge}) {
            sweep(*m, path, first, last, side, rail, {steel, head, steel, steel});
        }
        // Sleepers every 0.65 m, following the curve.
        const float start = path[first].distance, end = path[last].distance;
        size_t seg = first;
        for (float d = std::ceil(start / 0.65f) * 0.65f; d < end; d += 0.65f) {
            while (seg + 1 < last && path[seg + 1].distance <= d) ++seg;
            const PathPoint& a = path[seg];
            const PathPoint& b = path[seg + 1];
            float t = (d - a.distance) / (b.distance - a.distance);
            vec3 pos = glm::mix(a.pos, b.pos, t);
            vec3 f = glm::normalize(glm::mix(a.forward, b.forward, t));
            AddSleeper(*m, pos, f, d, sleeper);
        }
        meshObject("Chunk", m, mat, root->transform());
    }
}

// ---- the locomotive -----------------------------------------------------------------------

void buildLocomotive(const std::shared_ptr<engine::Material>& paint, const std::shared_ptr<engine::Material>& lamps,
                     float rearZ) {
    const vec4 red(0.72f, 0.10f, 0.08f, 1), darkRed(0.50f, 0.07f, 0.06f, 1), yellow(0.95f, 0.75f, 0.12f, 1);
    const vec4 grey(0.22f, 0.22f, 0.23f, 1), black(0.09f, 0.09f, 0.10f, 1), glass(0.10f, 0.16f, 0.22f, 1);
    const vec4 silver(0.62f, 0.63f, 0.65f, 1);
    engine::GameObject* loco = engine::GameObject::Create("Locomotive");
    loco->transform()->SetPosition({0, 0, rearZ});

    // Lengths along +z from the rear buffer beam (z = 0) to the nose (z = 17).
    auto body = std::make_shared<Mesh>();
    body->name = "LocoBody";
    AddBox(*body, {-1.45f, 1.20f, 0.0f}, {1.45f, 1.55f, 17.0f}, grey);                 // frame and walkway
    AddBox(*body, {-1.25f, 1.55f, 0.6f}, {1.25f, 3.75f, 11.6f}, red);                  // long hood
    AddBox(*body, {-1.26f, 2.05f, 0.6f}, {1.26f, 2.30f, 11.6f}, yellow);               // stripe
    AddBox(*body, {-1.2f, 3.75f, 1.0f}, {1.2f, 3.85f, 11.2f}, darkRed);                // hood roof
    for (float z : {2.0f, 4.6f, 7.2f}) AddBox(*body, {-0.7f, 3.85f, z}, {0.7f, 3.95f, z + 1.8f}, black);  // fans
    AddBox(*body, {-1.5f, 1.55f, 11.6f}, {1.5f, 4.35f, 14.6f}, red);                   // cab
    AddBox(*body, {-1.51f, 2.05f, 11.6f}, {1.51f, 2.30f, 14.6f}, yellow);
    AddBox(*body, {-1.6f, 4.35f, 11.45f}, {1.6f, 4.5f, 14.75f}, darkRed);              // cab roof
    AddBox(*body, {-1.52f, 3.05f, 12.0f}, {-1.50f, 3.95f, 13.3f}, glass);              // side windows
    AddBox(*body, {1.50f, 3.05f, 12.0f}, {1.52f, 3.95f, 13.3f}, glass);
    AddBox(*body, {-1.3f, 3.1f, 14.6f}, {-0.15f, 4.0f, 14.62f}, glass);                // windscreens
    AddBox(*body, {0.15f, 3.1f, 14.6f}, {1.3f, 4.0f, 14.62f}, glass);
    AddBox(*body, {-1.3f, 3.1f, 11.58f}, {-0.15f, 4.0f, 11.6f}, glass);                // rear windows
    AddBox(*body, {0.15f, 3.1f, 11.58f}, {1.3f, 4.0f, 11.6f}, glass);
    AddBox(*body, {-1.15f, 1.55f, 14.6f}, {1.15f, 3.05f, 16.6f}, red);                 // short nose
    AddBox(*body, {-1.16f, 2.05f, 14.6f}, {1.16f, 2.30f, 16.62f}, yellow);
    AddBox(*body, {-1.45f, 1.0f, 16.9f}, {1.45f, 1.55f, 17.1f}, yellow);               // buffer beams
    AddBox(*body, {-1.45f, 1.0f, -0.1f}, {1.45f, 1.55f, 0.1f}, yellow);
    AddBox(*body, {-1.0f, 0.55f, 5.0f}, {1.0f, 1.2f, 10.5f}, grey);                    // fuel tank
    for (float z : {-0.1f, 17.1f})
        for (float x : {-0.95f, 0.95f}) {  // buffers
            float dir = z < 1 ? -1.0f : 1.0f;
            AddShape(*body, engine::Meshes::Cylinder(0.18f, 0.5f, 12),
                     glm::rotate(At({x, 1.28f, z + dir * 0.25f}), glm::half_pi<float>(), vec3(1, 0, 0)), silver);
        }
    AddShape(*body, engine::Meshes::Cylinder(0.16f, 0.6f, 10), At({0.0f, 4.1f, 9.9f}), black);  // exhaust
    for (float x : {-1.42f, 1.42f}) {  // handrails along the walkway
        AddBox(*body, {x - 0.02f, 2.4f, 0.4f}, {x + 0.02f, 2.45f, 11.4f}, silver);
        for (float z = 0.6f; z < 11.5f; z += 2.2f) AddBox(*body, {x - 0.02f, 1.55f, z}, {x + 0.02f, 2.4f, z + 0.05f}, silver);
    }
    meshObject("Body", body, paint, loco->transform());

    for (float bogieZ : {3.2f, 13.8f}) {
        auto bogie = std::make_shared<Mesh>();
        bogie->name = "Bogie";
        AddBox(*bogie, {-1.0f, 0.75f, -1.9f}, {-0.85f, 1.2f, 1.9f}, black);  // side frames
        AddBox(*bogie, {0.85f, 0.75f, -1.9f}, {1.0f, 1.2f, 1.9f}, black);
        AddBox(*bogie, {-0.85f, 0.95f, -0.3f}, {0.85f, 1.2f, 0.3f}, black);
        for (float z : {-1.2f, 1.2f}) {
            for (float x : {-kDemoHalfGauge, kDemoHalfGauge}) {
                mat4 wheel = glm::rotate(At({x, kDemoRailTop + 0.5f, z}), glm::half_pi<float>(), vec3(0, 0, 1));
                AddShape(*bogie, engine::Meshes::Cylinder(0.5f, 0.12f, 20), wheel, grey);
                AddShape(*bogie, engine::Meshes::Cylinder(0.2f, 0.16f, 10), wheel, silver);  // hub
            }
            mat4 axle = glm::rotate(At({0, kDemoRailTop + 0.5f, z}), glm::half_pi<float>(), vec3(0, 0, 1));
            AddShape(*bogie, engine::Meshes::Cylinder(0.08f, 1.45f, 8), axle, black);
        }
        engine::GameObject* b = meshObject("Bogie", bogie, paint, loco->transform());
        b->transform()->SetLocalPosition({0, 0, bogieZ});
    }

    auto lights = std::make_shared<Mesh>();
    lights->name = "LocoLamps";
    for (float x : {-0.75f, 0.75f}) {
        AddBox(*lights, {x - 0.14f, 1.85f, 16.6f}, {x + 0.14f, 2.0f, 16.66f}, vec4(1.0f, 0.97f, 0.82f, 1));
        AddBox(*lights, {x - 0.12f, 1.7f, -0.02f}, {x + 0.12f, 1.85f, 0.0f}, vec4(0.9f, 0.1f, 0.08f, 1));
    }
    AddBox(*lights, {-0.2f, 3.0f, 16.6f}, {0.2f, 3.5f, 16.64f}, vec4(1.0f, 0.97f, 0.82f, 1));
    meshObject("Lamps", lights, lamps, loco->transform());
}

// ---- station, houses, trees, signal -------------------------------------------------------

void addHouse(Mesh& m, vec3 pos, float yaw, float w, float l, float h, vec4 wall, vec4 roof) {
    mat4 t = At(pos, yaw);
    AddBox(m, t, {-w / 2, -1.0f, -l / 2}, {w / 2, h, l / 2}, wall);
    AddRoof(m, t, {0, h, 0}, w, l, w * 0.45f, roof, wall * 0.9f);
    const vec4 window(0.16f, 0.20f, 0.26f, 1), door(0.35f, 0.22f, 0.14f, 1);
    for (float z = -l / 2 + 1.2f; z < l / 2 - 0.8f; z += 2.2f)
        for (float side : {-1.0f, 1.0f}) {
            // A pane standing just proud of the wall.
            float x = side * (w / 2 + 0.01f);
            AddBox(m, t, {x - 0.02f, h * 0.45f, z}, {x + 0.02f, h * 0.8f, z + 0.9f}, window);
        }
    AddBox(m, t, {-0.5f, 0, l / 2}, {0.5f, std::min(2.1f, h * 0.75f), l / 2 + 0.05f}, door);
}

void buildStation(const std::shared_ptr<engine::Material>& mat, float z0) {
    auto m = std::make_shared<Mesh>();
    m->name = "Station";
    const vec4 concrete(0.66f, 0.64f, 0.60f, 1), edge(0.90f, 0.80f, 0.25f, 1);
    AddBox(*m, {2.05f, -0.2f, z0}, {6.5f, 1.0f, z0 + 70}, concrete);        // platform
    AddBox(*m, {2.05f, 1.0f, z0}, {2.4f, 1.02f, z0 + 70}, edge);            // safety line
    addHouse(*m, {11.0f, 1.0f, z0 + 38}, 0, 4.6f, 12, 3.6f, vec4(0.86f, 0.80f, 0.66f, 1), vec4(0.55f, 0.22f, 0.16f, 1));
    // Canopy on posts over the platform.
    for (float z = z0 + 12; z <= z0 + 30; z += 6)
        AddBox(*m, {4.9f, 1.0f, z}, {5.1f, 4.2f, z + 0.2f}, vec4(0.25f, 0.30f, 0.28f, 1));
    AddBox(*m, {3.0f, 4.2f, z0 + 11}, {6.6f, 4.35f, z0 + 31.2f}, vec4(0.30f, 0.36f, 0.33f, 1));
    // Lamp posts.
    for (float z = z0 + 4; z < z0 + 70; z += 12) {
        AddBox(*m, {6.0f, 1.0f, z}, {6.1f, 4.8f, z + 0.1f}, vec4(0.2f, 0.2f, 0.22f, 1));
        AddBox(*m, {5.7f, 4.8f, z - 0.1f}, {6.2f, 4.95f, z + 0.2f}, vec4(0.2f, 0.2f, 0.22f, 1));
    }
    meshObject("Station", m, mat, nullptr);
}

void buildVillage(const DemoGround& g, const std::shared_ptr<engine::Material>& mat) {
    auto m = std::make_shared<Mesh>();
    m->name = "Houses";
    Rng rng{42};
    const vec4 walls[] = {{0.90f, 0.86f, 0.76f, 1}, {0.82f, 0.74f, 0.62f, 1}, {0.93f, 0.92f, 0.88f, 1}, {0.70f, 0.52f, 0.40f, 1}};
    const vec4 roofs[] = {{0.55f, 0.22f, 0.16f, 1}, {0.32f, 0.30f, 0.32f, 1}, {0.62f, 0.30f, 0.18f, 1}};
    const vec2 clusters[] = {{-70, 60}, {110, 120}, {-40, 230}, {180, 330}};
    for (vec2 c : clusters)
        for (int i = 0; i < 6; ++i) {
            vec2 p = c + vec2(rng.range(-35, 35), rng.range(-35, 35));
            if (distanceToPath(*g.path, p) < 25) continue;
            float w = rng.range(5, 8), l = rng.range(7, 11), h = rng.range(3, 5.5f);
            addHouse(*m, {p.x, g.height(p.x, p.y), p.y}, rng.range(-30, 30), w, l, h, walls[i % 4], roofs[(i + 1) % 3]);
        }
    meshObject("Village", m, mat, nullptr);
}

void buildTrees(const DemoGround& g, const std::shared_ptr<engine::Material>& mat) {
    engine::GameObject* root = engine::GameObject::Create("Trees");
    Rng rng{7};
    // Woods in patches (where a low noise is high) and a few single trees, grouped in cells
    // of 75 m so the renderer can leave out what the camera does not see.
    // Every tree is a copy of its kind's mesh, drawn a cell and a kind at a time.
    std::shared_ptr<Mesh> kinds[2];
    for (int k = 0; k < 2; ++k) {
        kinds[k] = std::make_shared<Mesh>();
        kinds[k]->name = k == 0 ? "Evergreen" : "Broadleaf";
        AddTreeKind(kinds[k].get(), k == 0, nullptr);
        content::kit::Settle(kinds[k], mat.get());
    }
    const float cell = 75;
    for (float cz = -250; cz < 600; cz += cell)
        for (float cx = -350; cx < 450; cx += cell) {
            std::vector<content::kit::TreeSpec> stand;
            for (int i = 0; i < 11; ++i) {
                vec2 p(cx + rng.next() * cell, cz + rng.next() * cell);
                float woods = Fbm(p.x * 0.012f, p.y * 0.012f, 31);
                float d = distanceToPath(*g.path, p);
                if (d < 14 || (woods < 0.55f && rng.next() > 0.08f)) continue;
                stand.push_back(PickTree(rng, {p.x, g.height(p.x, p.y) - 0.2f, p.y}));
            }
            for (int k = 0; k < 2; ++k) {
                auto copies = std::make_shared<engine::MeshInstances>();
                for (const content::kit::TreeSpec& t : stand)
                    if (t.evergreen == (k == 0)) copies->items.push_back(TreeCopy(t));
                if (copies->items.empty()) continue;
                auto* r = engine::GameObject::Create("Cell", root->transform())->AddComponent<engine::InstancedMeshRenderer>();
                r->mesh = kinds[k];
                r->instances = std::move(copies);
                r->material = mat;
            }
        }
}

void buildSignal(const std::vector<PathPoint>& path, const std::shared_ptr<engine::Material>& paint,
                 const std::shared_ptr<engine::Material>& lamps) {
    const PathPoint& p = path[105];  // where the curve begins, on the left
    vec3 base = p.pos - p.right * 2.6f;
    auto post = std::make_shared<Mesh>();
    post->name = "SignalPost";
    AddBox(*post, base + vec3(-0.08f, 0, -0.08f), base + vec3(0.08f, 5.0f, 0.08f), vec4(0.3f, 0.3f, 0.32f, 1));
    AddBox(*post, base + vec3(-0.35f, 4.0f, -0.15f), base + vec3(0.35f, 5.6f, 0.1f), vec4(0.08f, 0.08f, 0.09f, 1));
    meshObject("Signal", post, paint, nullptr);
    auto lamp = std::make_shared<Mesh>();
    lamp->name = "SignalLamp";
    AddBox(*lamp, base + vec3(-0.15f, 5.05f, -0.2f), base + vec3(0.15f, 5.35f, -0.15f), vec4(0.2f, 1.0f, 0.35f, 1));
    AddBox(*lamp, base + vec3(-0.15f, 4.25f, -0.2f), base + vec3(0.15f, 4.55f, -0.15f), vec4(0.25f, 0.05f, 0.05f, 1));
    meshObject("SignalLamp", lamp, lamps, nullptr);
}

// Telegraph poles down the left of the line, and bushes scattered near it.
void buildLineside(const DemoGround& g, const std::shared_ptr<engine::Material>& mat) {
    auto m = std::make_shared<Mesh>();
    m->name = "Lineside";
    const vec4 wood(0.30f, 0.24f, 0.18f, 1), bush(0.20f, 0.36f, 0.14f, 1);
    const auto& path = *g.path;
    for (size_t i = 3; i < path.size(); i += 22) {  // every 44 m
        const PathPoint& p = path[i];
        vec3 base = p.pos - p.right * 5.5f;
        float yaw = glm::degrees(std::atan2(p.forward.x, p.forward.z));
        AddShape(*m, engine::Meshes::Cylinder(0.11f, 7.5f, 6), At(base + vec3(0, 3.5f, 0)), wood);
        AddBox(*m, At(base, yaw), {-0.9f, 6.6f, -0.06f}, {0.9f, 6.75f, 0.06f}, wood);
    }
    Rng rng{99};
    for (int i = 0; i < 140; ++i) {
        size_t k = size_t(rng.range(0, float(path.size() - 1)));
        const PathPoint& p = path[k];
        float side = rng.next() < 0.5f ? -1.0f : 1.0f, off = rng.range(9, 40);
        vec3 pos = p.pos + p.right * (side * off) + p.forward * rng.range(-2, 2);
        if (side > 0 && p.pos.z > 20 && p.pos.z < 110) continue;  // the station
        pos.y = g.height(pos.x, pos.z);
        float r = rng.range(0.6f, 1.5f);
        mat4 t = glm::scale(At(pos + vec3(0, r * 0.45f, 0)), vec3(1.0f, 0.7f, 1.0f));
        AddShape(*m, engine::Meshes::Sphere(r, 3, 6), t, bush * rng.range(0.8f, 1.25f));
    }
    meshObject("Lineside", m, mat, nullptr);
}

// ---- sky ----------------------------------------------------------------------------------

// Its shader draws the sky around the eye; this keeps the object there too, so the renderer never
// finds it outside the view.
class DemoSkyFollow : public engine::MonoBehaviour {
    RR_COMPONENT(DemoSkyFollow, engine::MonoBehaviour)
public:
    engine::Handle<engine::Camera> target;
    void LateUpdate() override {
        if (engine::Camera* c = target.get()) transform()->SetPosition(c->transform()->position());
    }
};

void buildSky(engine::Camera* camera) {
    auto dome = engine::Meshes::Dome(700, 32, 64);
    dome->name = "DemoSky";
    dome->colors.resize(dome->positions.size());
    for (size_t i = 0; i < dome->positions.size(); ++i) {
        vec3 d = glm::normalize(dome->positions[i]);
        float up = std::pow(std::clamp(d.y, 0.0f, 1.0f), 0.55f);
        vec3 c = glm::mix(vec3(kHorizon), vec3(kZenith), up);
        float sun = std::max(0.0f, glm::dot(d, kToSun));
        c += vec3(1.0f, 0.92f, 0.75f) * (std::pow(sun, 12.0f) * 0.35f + std::pow(sun, 200.0f) * 0.6f);
        // Fair-weather clouds: noise projected onto a high flat layer, thinning towards the horizon.
        if (d.y > 0.02f) {
            vec2 layer = vec2(d.x, d.z) / (d.y + 0.15f);
            float cloud = glm::smoothstep(0.52f, 0.72f, Fbm(layer.x * 1.3f + 3, layer.y * 1.3f, 41, 5));
            cloud *= glm::smoothstep(0.02f, 0.25f, d.y);
            c = glm::mix(c, vec3(0.97f, 0.97f, 0.99f), cloud * 0.85f);
        }
        dome->colors[i] = vec4(glm::min(c, vec3(1.0f)), 1);
    }
    // Drawn at the far plane after the opaque scene, so only the sky that shows is shaded; unlit
    // and unfogged, its colours are the vertex colours.
    engine::Graphics::RegisterShader(kSkyShader, R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec4 v_color;
void main() {
    v_color = a_color;
    vec4 clip = u_projection * vec4(mat3(u_view) * a_position, 0.0);
    gl_Position = clip.xyww;
})",
                                     R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; })");
    auto mat = std::make_shared<engine::Material>(kSkyShader);
    mat->renderQueue = engine::RenderQueue(int(engine::RenderQueue::Transparent) - 500);  // last of the opaque
    engine::GameObject* sky = meshObject("DemoSky", dome, mat, nullptr);
    sky->AddComponent<DemoSkyFollow>()->target = camera;
    sky->transform()->SetPosition(camera->transform()->position());
}

}  // namespace

RR_REGISTER(DemoSkyFollow) {}

namespace {
engine::GameObject* uiRect(const char* name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

engine::Text* uiText(const char* name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                     int fontSize, const char* value) {
    auto* t = uiRect(name, parent, anchor, pos, size)->AddComponent<engine::Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

// A title, a speed readout, a throttle slider and a button: the widgets a driving screen uses.
void buildOverlay() {
    const glm::vec4 panel(0.05f, 0.07f, 0.10f, 0.72f);
    engine::GameObject* canvasObj = engine::GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();

    auto* title = uiRect("TitlePanel", canvasObj, {0.5f, 1}, {0, -60}, {420, 80})->AddComponent<engine::Image>();
    title->color = panel;
    title->raycastTarget = false;
    auto* titleText = uiText("TitleText", title->gameObject(), {0.5f, 0.5f}, {0, 0}, {420, 80}, 44, "RAIL RUN");
    titleText->fontStyle = engine::FontStyle::Bold;
    titleText->color = {0.98f, 0.78f, 0.18f, 1};

    auto* speed = uiRect("SpeedPanel", canvasObj, {1, 1}, {-120, -60}, {180, 80})->AddComponent<engine::Image>();
    speed->color = panel;
    speed->raycastTarget = false;
    uiText("SpeedText", speed->gameObject(), {0.5f, 0.5f}, {0, 8}, {180, 50}, 40, "42");
    uiText("SpeedUnit", speed->gameObject(), {0.5f, 0}, {0, 14}, {180, 20}, 16, "KM/H  LIMIT 50");

    auto* track = uiRect("AccelSlider", canvasObj, {0, 0}, {80, 260}, {70, 360})->AddComponent<engine::Image>();
    track->color = panel;
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->direction = engine::SliderDirection::BottomToTop;
    engine::GameObject* fillArea = uiRect("Fill Area", track->gameObject(), {0, 0}, {0, 0}, {0, 0});
    fillArea->GetComponent<engine::RectTransform>()->Stretch();
    auto* fill = uiRect("Fill", fillArea, {0, 0}, {0, 0}, {0, 0})->AddComponent<engine::Image>();
    fill->color = {0.2f, 0.8f, 0.35f, 0.85f};
    fill->raycastTarget = false;
    fill->GetComponent<engine::RectTransform>()->Stretch();
    engine::GameObject* slide = uiRect("Handle Slide Area", track->gameObject(), {0, 0}, {0, 0}, {0, 0});
    slide->GetComponent<engine::RectTransform>()->Stretch();
    auto* handle = uiRect("Handle", slide, {0, 0}, {0, 0}, {10, 30})->AddComponent<engine::Image>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    slider->targetGraphic = handle;
    slider->SetValueWithoutNotify(0.6f);

    auto* play = uiRect("Play", canvasObj, {1, 0}, {-130, 70}, {200, 70})->AddComponent<engine::Image>();
    play->color = {0.16f, 0.45f, 0.85f, 1};
    play->gameObject()->AddComponent<engine::Button>()->targetGraphic = play;
    uiText("PlayText", play->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 70}, 28, "DRIVE")->fontStyle = engine::FontStyle::Bold;
}
}  // namespace

void BuildDemoScene() {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = kHorizon;
    engine::RenderSettings::fogDensity = kFogDensity;
    engine::RenderSettings::ambientLight = {0.40f, 0.43f, 0.50f, 1};

    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->LookAt(-kToSun);
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.95f, 0.86f, 1};
    light->intensity = 1.0f;

    const std::vector<PathPoint> path = trackPath();
    DemoGround ground(path);

    auto grass = material("Standard", NoiseTexture(64, {0.66f, 0.72f, 0.60f}, {1.0f, 1.0f, 0.94f}, 5, 0.45f));
    auto gravel = material("Standard", NoiseTexture(32, {0.70f, 0.70f, 0.70f}, {1.0f, 1.0f, 1.0f}, 9, 0.6f), {2, 2});
    auto painted = material("Standard");
    auto lamps = material("Unlit");

    buildTerrain(ground, grass);
    buildTrack(path, gravel);
    buildStation(painted, 30);
    buildLocomotive(painted, lamps, 4);
    buildVillage(ground, painted);
    buildTrees(ground, painted);
    buildSignal(path, painted, lamps);
    buildLineside(ground, painted);

    // Behind the locomotive and to its left, looking down the line to the curve.
    engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({-5.0f, 6.0f, -15.0f});
    camObj->transform()->LookAt({3.0f, 0.5f, 80.0f});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    // The fog has swallowed everything well before this.
    camera->farClipPlane = 620;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kHorizon;
    buildSky(camera);
    buildOverlay();
}

}  // namespace content
