#pragma once
// The scene components the renderer draws: cameras, lights, mesh and sprite renderers, 3D text.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ray.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    RR_COMPONENT(Camera, Behaviour)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // cameras draw in increasing depth
    glm::vec4 rect{0, 0, 1, 1};  // viewport as fractions of the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    unsigned cullingMask = 0xFFFFFFFFu;  // by object layer

    // The enabled camera tagged "MainCamera", else null.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled and active, by depth

    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;  // view (looks down +Z in camera space)
    glm::mat4 projectionMatrix() const;     // OpenGL clip space
    glm::mat4 projectionMatrix(float aspect) const;  // for a target that is not the screen
    // Screen pixels, y from the bottom; z of the result is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z = distance from the camera
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    glm::vec4 pixelRect() const;  // x, y, w, h in pixels
};

enum class LightType { Directional = 1, Point = 2 };

class Light : public Behaviour {
    RR_COMPONENT(Light, Behaviour)
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1;
    // The strongest enabled directional light, which lights the scene (the sun).
    static Light* sun();
};

class Renderer : public Behaviour {
    RR_COMPONENT(Renderer, Behaviour)
public:
    Renderer() = default;
    // A copy shares the material until it asks for its own.
    Renderer(const Renderer& o) : Behaviour(o), material(o.material), sortingOrder(o.sortingOrder) {}

    std::shared_ptr<Material> material;  // shared by default: copies of the object share it
    // A material of this renderer's own (copied on first use), as editing `material` would
    // change every object that shares it.
    Material& ownMaterial();
    virtual Bounds bounds() const { return {}; }
    int sortingOrder = 0;  // within a render queue, lower first

private:
    bool ownsMaterial_ = false;
};

class MeshRenderer : public Renderer {
    RR_COMPONENT(MeshRenderer, Renderer)
public:
    std::shared_ptr<Mesh> mesh;
    bool castShadows = false;
    // Simpler stand-ins for a distance: from `distance` on (metres from the eye to the nearest
    // point of `mesh`'s box, scaled by QualitySettings::lodBias) the renderer draws `mesh` of the
    // farthest level reached instead; a null mesh draws nothing. In increasing distance.
    struct Lod {
        float distance = 0;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Lod> lods;
    Bounds bounds() const override;  // world-space box around the mesh
};

class SpriteRenderer : public Renderer {
    RR_COMPONENT(SpriteRenderer, Renderer)
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    bool flipX = false, flipY = false;
    Bounds bounds() const override;  // world size = sprite pixels / pixelsPerUnit × scale
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// Text standing in the 3D scene (signs, the dashboard).
class TextMesh : public Behaviour {
    RR_COMPONENT(TextMesh, Behaviour)
public:
    std::string text;
    int fontSize = 32;          // pixels of the glyph atlas
    float characterSize = 0.1f;  // world units per 10 pixels of font size
    TextAnchor anchor = TextAnchor::MiddleCenter;
    glm::vec4 color{1.0f};
};

// Fog and ambient light of the scene.
struct RenderSettings {
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline float fogDensity = 0.01f;  // exponential-squared fog
    static inline glm::vec4 ambientLight{0.35f, 0.35f, 0.4f, 1.0f};
    static void Reset();
};

}  // namespace engine
