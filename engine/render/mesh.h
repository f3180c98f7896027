#pragma once
// Triangle meshes built by code (no model files): boxes, cylinders, planes, spheres, and the
// track and terrain meshes content builds from level data.
//
// Front faces are clockwise as seen from outside (the renderer culls the others), and uv (0, 0)
// is the lower left of a picture, v growing upwards.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size
    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

// The axis-aligned box around `local`'s eight corners moved by `m`.
Bounds TransformedBounds(const Bounds& local, const glm::mat4& m);

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;  // optional; empty means white
    std::vector<std::uint32_t> indices;

    Bounds bounds() const;
    void RecalculateNormals();
    // Versions are unique across all meshes, so a version names one state of one mesh. After any
    // change but its own making, a mesh is no longer what its maker makes.
    void Touch() {
        version_ = NextVersion();
        remake_ = nullptr;
        rearmed_ = false;
    }
    std::uint64_t version() const { return version_; }
    // Appends another mesh moved by `m` (content merges static scenery into few meshes).
    void Append(const Mesh& other, const glm::mat4& m);

    // False for meshes nothing reads back (scenery): once a renderer holds the GPU copy it frees
    // the arrays here with ReleaseCpuData. Collision and game code read what they need elsewhere.
    bool keepCpuCopy = true;
    // False when no material draws the mesh with a picture: its uvs are left out of GPU copies.
    bool uvsDrawn = true;
    // Frees the vertex and index arrays, keeping bounds(); the version stays, so a backend that
    // has the mesh keeps drawing it (one that has not yet uploaded it draws nothing).
    void ReleaseCpuData();
    bool cpuDataReleased() const { return released_; }

    // Arrays made when first needed: `make` fills them on the first Realize(), which the renderer
    // calls before it uploads, and bounds(), Append (of this mesh) and ReleaseCpuData call before
    // they read. Scenery that only the renderer reads is never built by a run that draws nothing.
    // Code that reads the arrays directly calls Realize() first.
    void Defer(std::function<void(Mesh&)> make);
    void Realize() {
        if (maker_) realize();
    }
    bool deferred() const { return bool(maker_); }
    // A deferred mesh keeps what makes it: once ReleaseCpuData has freed its arrays, the next
    // Realize() makes the very same ones again (its version stays), and bounds() still answers
    // without making them. So a renderer may drop its copy of a mesh it no longer draws (scenery
    // left far behind) and make it again when it comes back into view.
    bool remakeable() const { return bool(remake_); }

    // A backend keeps its own GPU copy per mesh (ids belong to one GL context, and tests and
    // screenshots use several), refreshed when version() moves on.

private:
    void realize();
    static std::uint64_t NextVersion();
    std::uint64_t version_ = NextVersion();
    std::function<void(Mesh&)> maker_;
    std::function<void(Mesh&)> remake_;  // the maker, kept once it has run
    bool released_ = false;
    bool rearmed_ = false;  // maker_ is remake_ again, since the arrays were released
    Bounds releasedBounds_;
};

namespace Meshes {
std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);  // along Y
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);      // apex up (+Y)
std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int cellsX = 1, int cellsZ = 1);  // XZ, facing +Y
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 16, int segments = 24);
std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);  // XY, facing -Z (towards a default camera)
// A dome seen from inside, for skies.
std::shared_ptr<Mesh> Dome(float radius, int rings = 16, int segments = 32);
}  // namespace Meshes

}  // namespace engine
