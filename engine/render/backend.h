#pragma once
// What draws a frame. The frame renderer gathers cameras, lights, renderers, fog and the
// overlays (UI canvases, the immediate-mode pass) from the world; a backend turns that into
// pixels (OpenGL ES 3) or into nothing (headless).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw2d.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class TextMesh;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool drawsPixels() const = 0;
    // Draws the world as it is now, then the overlays, into a target of the given size.
    virtual void RenderFrame(int width, int height) = 0;
    // RGBA8 rows from the top, of the last frame (empty for the null backend).
    virtual std::vector<std::uint8_t> ReadPixels(int& width, int& height) = 0;
    // Makes the backend's own copy of `mesh` now rather than when it is first drawn; a mesh that
    // keeps no CPU copy gives up its arrays at once. Backends without copies do nothing.
    virtual void Prepare(const std::shared_ptr<Mesh>& /*mesh*/) {}
};

// Overlays draw after every camera, lowest order first (canvases by sorting order; the
// immediate-mode pass on top).
struct OverlaySource {
    int order = 0;
    std::function<void(DrawList2D&, int width, int height)> fill;
};

class Graphics {
public:
    static RenderBackend* backend();
    static void SetBackend(std::unique_ptr<RenderBackend> b);  // null: the null backend
    // The current backend's Prepare: content that builds many meshes hands each one over as it
    // is finished, so their arrays are not all held at once (with the null backend, they are).
    static void Prepare(const std::shared_ptr<Mesh>& mesh);
    static int AddOverlay(OverlaySource source);
    static void RemoveOverlay(int id);
    static const std::vector<std::pair<int, OverlaySource>>& overlays();
    // Calls `visit` for each overlay in order. Overlays added or removed meanwhile (by a fill
    // callback) take effect once the visit is over, so a callback may remove its own overlay.
    static void VisitOverlays(const std::function<void(int id, const OverlaySource&)>& visit);
    // A shader program by name, for backends that compile GLSL ES 3.00 (the sky registers its own).
    // What a GLSL ES 3.00 program gets from the backend:
    //   attributes  layout(location=0) in vec3 a_position; 1: vec3 a_normal; 2: vec2 a_uv; 3: vec4 a_color
    //   uniforms    mat4 u_model, u_view, u_projection; vec3 u_cameraPos; float u_time (game time)
    //               vec4 u_color; sampler2D u_mainTex; vec4 u_mainTexST (scale xy, offset zw)
    //               vec3 u_lightDir (towards the light), vec4 u_lightColor, vec4 u_ambient
    //               int u_fog; vec4 u_fogColor; float u_fogDensity
    //               and every named material parameter: float NAME for floats, vec4 NAME for vectors,
    //               sampler2D NAME for textures (unused ones are simply not looked up).
    //               Also mat3 u_normalMatrix (model rotation and scale for normals), int u_doubleSided
    //               (the material's doubleSided) and int u_alphaTexture (1 for glyph atlases, whose red
    //               channel is coverage). A parameter the material does not set reads 0 (a texture:
    //               white), never another material's value.
    // Pipeline state follows the material: culling unless doubleSided (front faces are clockwise
    // from outside, as the meshes make them), blending (source alpha) for transparent() materials,
    // which are drawn after the opaque ones, back to front, without writing depth; the Background
    // queue does not write depth either (a sky never hides what comes after it), and is never left
    // out for being outside the view (sky shaders draw around the eye wherever the object is). It
    // is drawn after the opaque surfaces and before the transparent ones, depth-tested, so its
    // shader runs only where nothing nearer stands: a sky puts its fragments on the far plane
    // (gl_Position.z = gl_Position.w), which passes only where the frame is still empty.
    // Surfaces whose shader fogs (reads u_fog) and that lie wholly where exponential-squared fog
    // leaves under 1/512 of their colour are left out, as are those past the camera's far plane.
    // Textures keep their rows from the top, so t = 0 is a picture's top row; mesh uvs have v = 0 at
    // the bottom, and the built-in shaders sample at (u, 1 - v) after applying u_mainTexST.
    // The built-in names ("Standard", "Unlit", "UI") cannot be replaced; a registration under a
    // name already registered replaces it (the backend recompiles on its next use).
    static void RegisterShader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    struct ShaderSource {
        std::string vertex, fragment;
        std::uint64_t version = 0;  // bumped by every registration under this name
    };
    static const ShaderSource* FindShader(const std::string& name);

    // Draws the current backend once per frame in the world's Render hook, at Screen's size.
    // Installing twice keeps one hook. Switching it off skips drawing (frames a screenshot waits
    // through need no pixels).
    static void InstallFrameHook();
    static void SetDrawEachFrame(bool on);
    static bool drawEachFrame();

    // 3D text is laid out by the font module: it answers a TextMesh with a mesh in the object's
    // local space (mesh uvs into its atlas, v = 0 at the atlas's bottom row) and the atlas, whose
    // red channel is coverage. The renderer colours it with TextMesh::color (times the mesh's
    // vertex colours, best left white) and draws it blended, from both sides. Until a source is
    // set, TextMesh draws nothing.
    struct TextGeometry {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Texture> atlas;
    };
    using TextMeshSource = std::function<TextGeometry(const TextMesh&)>;
    static void SetTextMeshSource(TextMeshSource source);
    static const TextMeshSource& textMeshSource();
};

}  // namespace engine
