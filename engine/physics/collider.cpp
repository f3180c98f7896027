#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

RR_REGISTER(Collider) {
    r.Field("isTrigger", &Collider::isTrigger);
    r.Field("center", &Collider::center);
}
RR_REGISTER(BoxCollider) { r.Field("size", &BoxCollider::size); }
RR_REGISTER(SphereCollider) { r.Field("radius", &SphereCollider::radius); }
RR_REGISTER(CapsuleCollider) {
    r.Field("radius", &CapsuleCollider::radius);
    r.Field("height", &CapsuleCollider::height);
    r.Field("direction", &CapsuleCollider::direction);
}
RR_REGISTER(MeshCollider) {}

Collider::Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    if (state_) detail::PhysicsWorld::Get().RemoveCollider(this);
}

void Collider::Refresh() { detail::PhysicsWorld::Get().Wake(this); }

void Collider::OnEnable() { detail::PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { detail::PhysicsWorld::Get().RemoveCollider(this); }

Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && state_->body) return state_->body->rb;
    // Not yet seen by a step: the body it will belong to.
    return GetComponentInParent<Rigidbody>();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!state_) return false;
    return detail::PhysicsWorld::Get().Raycast(ray, maxDistance, Physics::kAllLayers, true, &hit, nullptr, this);
}

ShapeKey BoxCollider::shapeKey() const { return {1, {size.x, size.y, size.z, center.x, center.y, center.z}, 0}; }
ShapeKey SphereCollider::shapeKey() const { return {2, {radius, 0, 0, center.x, center.y, center.z}, 0}; }
ShapeKey CapsuleCollider::shapeKey() const {
    return {3, {radius, height, float(direction), center.x, center.y, center.z}, 0};
}
ShapeKey MeshCollider::shapeKey() const { return {4, {}, meshVersion_}; }

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    static std::uint64_t next = 1;
    meshVersion_ = next++;
    Refresh();
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
