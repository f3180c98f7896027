#include "engine/render/components.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

RR_REGISTER(Camera) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("depth", &Camera::depth);
    r.Field("backgroundColor", &Camera::backgroundColor);
}
RR_REGISTER(Light) {
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
}
RR_REGISTER(Renderer) { r.Field("sortingOrder", &Renderer::sortingOrder); }
RR_REGISTER(MeshRenderer) {}
RR_REGISTER(SpriteRenderer) { r.Field("color", &SpriteRenderer::color); }
RR_REGISTER(TextMesh) {
    r.Field("text", &TextMesh::text);
    r.Field("fontSize", &TextMesh::fontSize);
    r.Field("color", &TextMesh::color);
}

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec4 Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Scale of the camera object does not distort the view.
    const Transform* t = transform();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

glm::mat4 Camera::projectionMatrix(float a) const {
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    glm::vec4 r = pixelRect();
    if (std::abs(clip.w) < 1e-9f) return {r.x, r.y, view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {r.x + (ndc.x + 1) * 0.5f * r.z, r.y + (ndc.y + 1) * 0.5f * r.w, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    // Distance along the view axis, not along the ray.
    glm::vec3 fwd = transform()->forward();
    float cosA = glm::dot(ray.direction, fwd);
    if (orthographic) return ray.origin + fwd * (screen.z - nearClipPlane);
    return ray.origin + ray.direction * (cosA > 1e-6f ? screen.z / cosA : screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec4 r = pixelRect();
    float nx = r.z > 0 ? (screen.x - r.x) / r.z * 2 - 1 : 0;
    float ny = r.w > 0 ? (screen.y - r.y) / r.w * 2 - 1 : 0;
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec4 n = inv * glm::vec4(nx, ny, -1, 1);
    glm::vec4 f = inv * glm::vec4(nx, ny, 1, 1);
    glm::vec3 pn = glm::vec3(n) / n.w, pf = glm::vec3(f) / f.w;
    Ray ray;
    // Rays start at the camera for perspective views, as picking from the eye expects.
    ray.origin = orthographic ? pn : transform()->position();
    glm::vec3 d = pf - ray.origin;
    ray.direction = glm::length(d) > 0 ? glm::normalize(d) : transform()->forward();
    return ray;
}

Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

Material& Renderer::ownMaterial() {
    if (!ownsMaterial_ || !material) {
        material = std::make_shared<Material>(material ? *material : Material());
        ownsMaterial_ = true;
    }
    return *material;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform()->position(), glm::vec3(0.0f)};
    Bounds local = mesh->bounds();
    return TransformedBounds(local, transform()->localToWorldMatrix());
}

Bounds SpriteRenderer::bounds() const {
    glm::vec3 s = transform()->lossyScale();
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    glm::vec3 size{sprite.width() / ppu * std::abs(s.x), sprite.height() / ppu * std::abs(s.y), 0};
    return {transform()->position(), size * 0.5f};
}

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    ambientLight = {0.35f, 0.35f, 0.4f, 1.0f};
}

}  // namespace engine
