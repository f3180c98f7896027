#pragma once
// Colliders: the shapes Bullet sees. A collider belongs to the nearest Rigidbody on its object
// or above it; without one it is static scenery. Shapes sit in the object's space, scaled by
// its lossy scale. Field edits take effect at the next physics step or query; static scenery
// that has been placed is not looked at again until it or a parent moves, it is re-enabled or
// it gets a body, so a field edit of a static collider after its first step calls Refresh().
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ray.h"
#include "engine/physics/collision.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

// The shape parameters of a collider, compared each step to spot field edits.
struct ShapeKey {
    int kind = 0;
    float v[8] = {};
    std::uint64_t extra = 0;
    bool operator==(const ShapeKey&) const = default;
};

class Collider : public Behaviour {
    RR_COMPONENT(Collider, Behaviour)
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // The body this collider moves with, or null for static scenery.
    Rigidbody* attachedRigidbody() const;
    // A ray cast against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual ShapeKey shapeKey() const { return {}; }
    // The fields were written: the next step or query looks at them (see the top of this file).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
    RR_COMPONENT(BoxCollider, Collider)
public:
    glm::vec3 size{1.0f};
    ShapeKey shapeKey() const override;
};

class SphereCollider : public Collider {
    RR_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;
    ShapeKey shapeKey() const override;
};

// A capsule along the object's X (0), Y (1) or Z (2) axis; `height` includes both caps.
class CapsuleCollider : public Collider {
    RR_COMPONENT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ShapeKey shapeKey() const override;
};

// A triangle mesh for static scenery and rails. On a body it follows the body for contacts,
// triggers and ray casts but takes no part in the body's dynamics.
class MeshCollider : public Collider {
    RR_COMPONENT(MeshCollider, Collider)
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Three indices per triangle, in the object's space.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    ShapeKey shapeKey() const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    std::uint64_t meshVersion_ = 0;
};

}  // namespace engine
