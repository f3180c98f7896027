#pragma once
// Small tools for building scenery and train meshes by code: coloured boxes and faces, shapes
// moved into a mesh, cross-sections swept along a line, noise, and mesh objects.
#include <glm/glm.hpp>
#include <initializer_list>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/instanced_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace content::kit {

using engine::Mesh;
using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

float Hash(int x, int y, int seed);
float ValueNoise(float x, float y, int seed);
float Fbm(float x, float y, int seed, int octaves = 4);

// A small repeatable random sequence for placing things.
struct Rng {
    std::uint32_t s;
    float next();
    float range(float a, float b) { return a + (b - a) * next(); }
};

// A convex polygon as a fan, wound so that its front faces away from `inside`.
void AddFace(Mesh& m, std::initializer_list<vec3> pts, vec3 inside, vec4 color, vec2 uvScale = {1, 1});
// A box from corner `lo` to corner `hi`, under a transform.
void AddBox(Mesh& m, const mat4& t, vec3 lo, vec3 hi, vec4 color);
void AddBox(Mesh& m, vec3 lo, vec3 hi, vec4 color);
// A primitive from engine::Meshes, coloured and moved into `m`.
void AddShape(Mesh& m, const std::shared_ptr<Mesh>& shape, const mat4& t, vec4 color);
// A sleeper across the line at `pos`, square to `forward`, `d` metres along it (its shade varies
// with it): the top and the two long sides, since the ends and the bottom are not seen.
void AddSleeper(Mesh& m, vec3 pos, vec3 forward, float d, vec4 color);
// A gable roof over a w x l footprint centred on `base` (eaves at base.y), ridge along z.
void AddRoof(Mesh& m, const mat4& t, vec3 base, float w, float l, float rise, vec4 color, vec4 gable);
void AddHouse(Mesh& m, vec3 pos, float yaw, float w, float l, float h, vec4 wall, vec4 roof);
// `foliage` multiplies the crown's colour (the season); `far`, when given, takes a simpler
// stand-in of the same tree for a distance.
void AddTree(Mesh& m, Rng& rng, vec3 p, vec4 foliage = vec4(1.0f), Mesh* far = nullptr);
// The same in two halves: what the random numbers pick (the size, the kind and the green), and
// the shapes it makes, into `m` and (the stand-in) `far`, either of them null.
struct TreeSpec {
    vec3 p{0.0f};
    float s = 1;
    bool evergreen = false;
    vec4 green{1.0f};
};
TreeSpec PickTree(Rng& rng, vec3 p, vec4 foliage = vec4(1.0f));
void AddTree(Mesh* m, const TreeSpec& t, Mesh* far);
// One kind of tree (evergreen or broadleaf) at size 1 standing at the origin, to be drawn as
// copies by an engine::InstancedMeshRenderer: TreeCopy(t) places, sizes and greens the copy of
// `t`, so the copies draw what AddTree(t) would make. The crown's vertex colours are the
// brightness of its tiers, to be tinted by the copy's green; the trunk takes no tint.
void AddTreeKind(Mesh* m, bool evergreen, Mesh* far);
engine::MeshInstance TreeCopy(const TreeSpec& t);

mat4 At(vec3 p);
mat4 At(vec3 p, float yawDegrees);

// A point of a line with its level frame.
struct LinePoint {
    vec3 pos;
    vec3 forward, right;
    float distance;
};

// A convex cross-section (x across, y up) swept along the points, flat-shaded edge by edge; edge
// e takes colors[e].
void Sweep(Mesh& m, const std::vector<LinePoint>& line, float across, const std::vector<vec2>& profile,
           const std::vector<vec4>& colors);

// `c` with its red, green and blue times `k`, its alpha kept (an opaque colour stays opaque).
vec4 Brighter(vec4 c, float k);

std::shared_ptr<engine::Texture> NoiseTexture(int size, vec3 dark, vec3 light, int seed, float grain);
std::shared_ptr<engine::Material> MakeMaterial(const std::string& shader, std::shared_ptr<engine::Texture> tex = nullptr,
                                               vec2 scale = {1, 1});
// A finished mesh that nothing reads back (scenery, trains): it keeps no spare capacity and no
// uvs when `material` has no picture, and goes to the renderer now, which frees its arrays once it
// holds its own copy (the null backend keeps them). Not to be changed afterwards.
void Settle(const std::shared_ptr<Mesh>& mesh, const engine::Material* material);
// A mesh only the renderer reads (scenery, the trains' bodies), made when first drawn, so a
// headless run never makes it; a run with a window makes it here, as the level loads, for its box.
// The renderer makes it again when a camera first wants it, and gives it up once none has for a
// while (behind the train, or in the fog), so only what is near is held.
std::shared_ptr<Mesh> Deferred(const std::string& name, std::function<void(Mesh&)> make);
// An object drawing `mesh` with `material`; the mesh is settled (above).
engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Transform* parent = nullptr);

// The materials a level's scenery and trains share; made afresh for each scene.
struct Palette {
    std::shared_ptr<engine::Material> painted;  // vertex colours, lit
    std::shared_ptr<engine::Material> lamps;    // vertex colours, unlit
    std::shared_ptr<engine::Material> grass;
    std::shared_ptr<engine::Material> gravel;
};
Palette MakePalette();

}  // namespace content::kit
