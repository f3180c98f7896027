#pragma once
// Inside the physics module only: the Bullet world and the bookkeeping that mirrors the
// scene's colliders and bodies into it. Game code uses physics.h.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class RailTrain;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for: one collider with an object of its own, or a
// body whose compound holds its solid primitive colliders.
struct ObjectTag {
    ColliderState* collider = nullptr;
    BodyState* body = nullptr;
};

struct ColliderState {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    std::uint64_t serial = 0;  // new for every registration: a re-enabled collider is a new contact
    ShapeKey key;
    glm::vec3 scale{1.0f};
    unsigned version = ~0u;
    unsigned bodyVersion = ~0u;  // in a compound: moves relative to the body (versionBelow)
    unsigned attachGeneration = 0;
    BodyState* body = nullptr;  // attached body, if any
    bool inCompound = false;    // a child of body's compound rather than an object of its own
    int childIndex = -1;
    bool rail = false;  // belongs to a track segment: rail-bound trains do not touch it
    bool trigger = false;
    Transform* parent = nullptr;  // when it changes, the attached body is looked up again
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // when not in a compound
    bool objectInWorld = false;
    ObjectTag tag;
    size_t index = 0;  // in PhysicsWorld::colliders_
    int awakeAt = -1;  // in PhysicsWorld::awake_; -1 while it sleeps
};

enum class BodyMode { Dynamic, Kinematic, RailBound };

struct BodyState {
    Rigidbody* rb = nullptr;
    BodyMode mode = BodyMode::Dynamic;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool compoundDirty = true;
    bool childrenMoved = false;
    std::vector<ColliderState*> children;  // compound children, by child index
    std::uint32_t layerBits = 0;           // layers of the compound's children
    glm::vec3 inertiaPerMass{1.0f};
    glm::vec3 contactVelocity{0.0f};  // as the body came into the last step
    glm::vec3 contactAngularVelocity{0.0f};
    float appliedMass = -1;
    RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
    unsigned writtenVersion = ~0u;  // transform version after the world last wrote it
    std::uintptr_t assembly = 0;    // bodies of one train never touch each other
    ObjectTag tag;
    size_t index = 0;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    // A body's mode or its train changed: rebuild its Bullet side at the next sync.
    void BodyChanged(Rigidbody* rb);
    void AddTrain(RailTrain* t);
    void RemoveTrain(RailTrain* t);

    void Step(float dt);
    void Sync();  // registrations, shapes and moved transforms, before a step or a query
    // A collider's fields were written: it is looked at again at the next sync.
    void Wake(Collider* c);

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* closest,
                 std::vector<RaycastHit>* all, const Collider* only = nullptr);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::uint32_t collides[32];  // bit b of collides[a]: layers a and b interact

    // Pair rules, shared by the broadphase filter and the per-step pair check.
    bool StructurallyAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Allowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool LayersMeet(std::uint32_t bitsA, std::uint32_t bitsB) const;

    glm::vec3 InertiaPerMass(const Rigidbody* rb) const;
    size_t colliderCount() const { return colliders_.size(); }
    // Colliders the next sync looks at (the rest is settled static scenery).
    size_t awakeCount() const { return awake_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

private:
    PhysicsWorld();

    struct PairKey {
        std::uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Handle<Collider> a, b;
        std::uint64_t serialA = 0, serialB = 0;
        bool trigger = false;
        std::vector<ContactPoint> points;  // from a's side
        glm::vec3 impulse{0.0f};
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    // What a sync visits: new, changed and moved colliders and those of bodies. Static scenery
    // that has been placed sleeps until its transform (or a parent) changes, it gets a body,
    // or its fields are written (Wake).
    std::vector<ColliderState*> awake_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    unsigned attachGeneration_ = 1;
    bool stepping_ = false;  // the sync right before a step: Bullet boxes the awake objects itself
    std::uint64_t nextSerial_ = 1;
    std::map<PairKey, Pair> pairs_;  // touching in the last step, in a fixed order
    std::vector<RailTrain*> trains_;
    std::vector<Handle<RailTrain>> trainScratch_;  // the trains of the step in progress
    std::vector<btCollisionObject*> awakeObjects_;  // collideOnly: the objects it boxes
    bool trainsBusy_ = false;
    // Shapes replaced since the last sync: a compound may point at them until it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> graveyardMeshes_;
    std::vector<std::unique_ptr<btCompoundShape>> graveyardCompounds_;

    void syncCollider(ColliderState& cs);
    void wake(ColliderState& cs);
    void sleep(ColliderState& cs);
    static void transformChanged(Transform* t);
    void syncBody(BodyState& bs);
    void rebuildShape(ColliderState& cs);
    void placeOwnObject(ColliderState& cs);
    void removeOwnObject(ColliderState& cs);
    void detachFromBody(ColliderState& cs);
    void rebuildCompound(BodyState& bs);
    void applyConstraints(BodyState& bs);
    void removeBodyFromWorld(BodyState& bs);
    void preIntegrate(BodyState& bs, float dt);
    void writeBack(BodyState& bs);
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    glm::vec3 pointVelocity(const Collider* c, const glm::vec3& point) const;
    void collectAndDeliver();
    bool onlyKinematic() const;  // no body for Bullet to integrate or solve
    void collideOnly(float dt);
};

btTransform ToBt(const glm::vec3& p, const glm::quat& q);
inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine::detail
