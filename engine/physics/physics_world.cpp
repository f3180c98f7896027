#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/transform.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/rail_train.h"
#include "engine/physics/track.h"

namespace engine::detail {

btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

namespace {
constexpr int kManifoldPool = 512;  // contact manifolds (and collision algorithms) pooled

PhysicsWorld* g_world = nullptr;

enum ShapeKind { kNone = 0, kBox = 1, kSphere = 2, kCapsule = 3, kMesh = 4 };

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

std::uint32_t LayerBit(const Collider* c) {
    const int layer = c->gameObject()->layer;
    return layer >= 0 && layer < 32 ? (1u << layer) : 1u;
}

// What the pair rules need to know about one Bullet object.
struct Side {
    const ColliderState* collider = nullptr;  // an object of its own
    const BodyState* body = nullptr;          // the body it is or belongs to
    bool trigger = false;
    bool rail = false;
    std::uint32_t layers = 0;
};

Side SideOf(const btCollisionObject* o) {
    Side s;
    const ObjectTag* tag = TagOf(o);
    if (!tag) return s;
    if (tag->collider) {
        s.collider = tag->collider;
        s.body = tag->collider->body;
        s.trigger = tag->collider->collider->isTrigger;
        s.rail = tag->collider->rail;
        s.layers = LayerBit(tag->collider->collider);
    } else if (tag->body) {
        s.body = tag->body;
        for (const ColliderState* cs : tag->body->children)
            if (cs) s.layers |= LayerBit(cs->collider);
    }
    return s;
}

const BodyState* BodyOf(const btCollisionObject* o) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    return tag->collider ? tag->collider->body : tag->body;
}

bool Reports(const BodyState* b) { return b && b->mode != BodyMode::Kinematic; }

// Pair filter at the broadphase: only the rules that never change while both objects exist.
class StructuralFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return g_world->StructurallyAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                            static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Every step, for every overlapping pair, the rules that can change (layers, modes). A pair
// they now refuse keeps no contacts: a stale manifold would still hold bodies apart and still
// count as touching.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!g_world->Allowed(a, b)) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Layer rules between the children of compounds.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
    if (!a || !b) return true;
    return g_world->LayersMeet(LayerBit(a->collider), LayerBit(b->collider));
}

// Pose of a collider's shape: its object's position and rotation with the centre offset
// (scale is baked into the shape).
void ColliderPose(const ColliderState& cs, glm::vec3& pos, glm::quat& rot) {
    const Transform* t = cs.transform;
    rot = t->rotation();
    pos = t->position() + rot * (cs.collider->center * cs.scale);
}

glm::vec3 PerMassInertia(const Collider* c, const glm::vec3& scale, float& volume) {
    const ShapeKey k = c->shapeKey();
    const glm::vec3 s = glm::abs(scale);
    switch (k.kind) {
        case kBox: {
            const glm::vec3 e = glm::abs(glm::vec3(k.v[0], k.v[1], k.v[2])) * s;
            volume = e.x * e.y * e.z;
            return glm::vec3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) / 12.0f;
        }
        case kSphere: {
            const float r = std::abs(k.v[0]) * std::max({s.x, s.y, s.z});
            volume = 4.18879f * r * r * r;
            return glm::vec3(0.4f * r * r);
        }
        case kCapsule: {
            const int axis = std::clamp(int(k.v[2]), 0, 2);
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            const float r = std::abs(k.v[0]) * std::max(s[o1], s[o2]);
            const float h = std::max(std::abs(k.v[1]) * s[axis], 2 * r);
            volume = 3.14159265f * r * r * h;
            glm::vec3 inertia(0.25f * r * r + h * h / 12.0f);  // as a solid cylinder
            inertia[axis] = 0.5f * r * r;
            return inertia;
        }
        default:
            volume = 0;
            return glm::vec3(0.0f);
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never freed: components may unregister while statics are torn down at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    g_world = this;
    std::fill(std::begin(collides), std::end(collides), ~0u);
    // Bullet's default pools hold 4,096 contact manifolds and collision algorithms (4.4 MB), far
    // more than a level keeps at once; past the pool it allocates one by one.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kManifoldPool;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<MovedBoxBroadphase>();
    filter_ = std::make_unique<StructuralFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // Gravity and drag are applied by preIntegrate, the way the logic expects them.
    world_->setGravity(btVector3(0, 0, 0));
    // Static objects sleep and are updated only when they move.
    world_->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    Transform::SetWatchHook(&PhysicsWorld::transformChanged);
}

// ---- what a sync visits ----

void PhysicsWorld::wake(ColliderState& cs) {
    if (cs.awakeAt >= 0) return;
    cs.awakeAt = int(awake_.size());
    awake_.push_back(&cs);
}

void PhysicsWorld::sleep(ColliderState& cs) {
    if (cs.awakeAt < 0) return;
    const size_t i = size_t(cs.awakeAt);
    if (i + 1 != awake_.size()) {
        awake_[i] = awake_.back();
        awake_[i]->awakeAt = int(i);
    }
    awake_.pop_back();
    cs.awakeAt = -1;
    cs.transform->Watch();
}

void PhysicsWorld::transformChanged(Transform* t) {
    t->gameObject()->ForEachComponent<Collider>([](Collider* c) {
        if (c->state_) Get().wake(*c->state_);
    });
}

void PhysicsWorld::Wake(Collider* c) {
    if (c && c->state_) wake(*c->state_);
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->state_) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = c;
    cs->transform = c->transform();
    cs->serial = nextSerial_++;
    cs->tag.collider = cs.get();
    cs->index = colliders_.size();
    c->state_ = cs.get();
    wake(*cs);
    colliders_.push_back(std::move(cs));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderState* cs = c->state_;
    if (!cs) return;
    removeOwnObject(*cs);
    detachFromBody(*cs);
    if (cs->shape) {
        cs->shape->setUserPointer(nullptr);
        graveyard_.push_back(std::move(cs->shape));
        graveyardMeshes_.push_back(std::move(cs->meshData));
    }
    c->state_ = nullptr;
    if (cs->awakeAt >= 0) {
        const size_t a = size_t(cs->awakeAt);
        if (a + 1 != awake_.size()) {
            awake_[a] = awake_.back();
            awake_[a]->awakeAt = int(a);
        }
        awake_.pop_back();
    }
    const size_t i = cs->index;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->state_) return;
    auto bs = std::make_unique<BodyState>();
    bs->rb = rb;
    bs->tag.body = bs.get();
    bs->index = bodies_.size();
    rb->state_ = bs.get();
    bodies_.push_back(std::move(bs));
    ++attachGeneration_;
    // Settled scenery below the new body now moves with it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->state_) wake(*c->state_);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyState* bs = rb->state_;
    if (!bs) return;
    removeBodyFromWorld(*bs);
    for (auto& cs : colliders_) {
        if (cs->body != bs) continue;
        removeOwnObject(*cs);
        wake(*cs);
        cs->body = nullptr;
        cs->inCompound = false;
        cs->childIndex = -1;
    }
    // The compound may still hold shapes that wait in the graveyard; it goes with them.
    if (bs->compound) graveyardCompounds_.push_back(std::move(bs->compound));
    rb->state_ = nullptr;
    const size_t i = bs->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    ++attachGeneration_;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (BodyState* bs = rb->state_) bs->compoundDirty = true;
}

void PhysicsWorld::AddTrain(RailTrain* t) {
    if (std::find(trains_.begin(), trains_.end(), t) == trains_.end()) trains_.push_back(t);
}

void PhysicsWorld::RemoveTrain(RailTrain* t) { std::erase(trains_, t); }

// ---- rules ----

bool PhysicsWorld::LayersMeet(std::uint32_t bitsA, std::uint32_t bitsB) const {
    for (std::uint32_t bits = bitsA; bits; bits &= bits - 1) {
        const int layer = __builtin_ctz(bits);
        if (collides[layer] & bitsB) return true;
    }
    return false;
}

bool PhysicsWorld::StructurallyAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return false;
    // Only the bodies matter here (SideOf's body, without the layers it also gathers).
    const BodyState* ba = BodyOf(a);
    const BodyState* bb = BodyOf(b);
    if (!ba && !bb) return false;
    if (ba && ba == bb) return false;
    if (ba && bb && ba->assembly && ba->assembly == bb->assembly) return false;
    return true;
}

bool PhysicsWorld::Allowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!StructurallyAllowed(a, b)) return false;
    const Side sa = SideOf(a), sb = SideOf(b);
    if (!LayersMeet(sa.layers, sb.layers)) return false;
    const bool railA = sa.body && sa.body->mode == BodyMode::RailBound;
    const bool railB = sb.body && sb.body->mode == BodyMode::RailBound;
    if ((railA && sb.rail) || (railB && sa.rail)) return false;
    if (!sa.trigger && !sb.trigger && !Reports(sa.body) && !Reports(sb.body)) return false;
    return true;
}

// ---- shapes and objects ----

void PhysicsWorld::rebuildShape(ColliderState& cs) {
    if (cs.shape) {
        cs.shape->setUserPointer(nullptr);
        graveyard_.push_back(std::move(cs.shape));
        graveyardMeshes_.push_back(std::move(cs.meshData));
    }
    const ShapeKey& k = cs.key;
    const glm::vec3 s = glm::abs(cs.scale);
    switch (k.kind) {
        case kBox: {
            const glm::vec3 half = glm::max(glm::abs(glm::vec3(k.v[0], k.v[1], k.v[2])) * s * 0.5f, glm::vec3(1e-4f));
            cs.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case kSphere:
            cs.shape = std::make_unique<btSphereShape>(std::max(std::abs(k.v[0]) * std::max({s.x, s.y, s.z}), 1e-4f));
            break;
        case kCapsule: {
            const int axis = std::clamp(int(k.v[2]), 0, 2);
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            const float r = std::max(std::abs(k.v[0]) * std::max(s[o1], s[o2]), 1e-4f);
            const float cylinder = std::max(std::abs(k.v[1]) * s[axis] - 2 * r, 0.0f);
            if (axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1) cs.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else cs.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case kMesh: {
            auto* mesh = dynamic_cast<const MeshCollider*>(cs.collider);
            if (!mesh || mesh->triangles().size() < 3 || mesh->vertices().empty()) break;
            const auto& verts = mesh->vertices();
            cs.meshVertices.clear();
            for (const glm::vec3& v : verts) {
                const glm::vec3 p = v * cs.scale;
                cs.meshVertices.insert(cs.meshVertices.end(), {p.x, p.y, p.z});
            }
            cs.meshIndices.clear();
            const auto& tris = mesh->triangles();
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                bool ok = true;
                for (int j = 0; j < 3; ++j) ok = ok && tris[i + j] >= 0 && size_t(tris[i + j]) < verts.size();
                if (ok) cs.meshIndices.insert(cs.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
            }
            if (cs.meshIndices.empty()) break;
            cs.meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(cs.meshIndices.size() / 3), cs.meshIndices.data(), int(3 * sizeof(int)),
                int(verts.size()), cs.meshVertices.data(), int(3 * sizeof(btScalar)));
            cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshData.get(), true);
            break;
        }
        default:
            break;
    }
    if (cs.shape) cs.shape->setUserPointer(&cs);
}

void PhysicsWorld::removeOwnObject(ColliderState& cs) {
    if (cs.object && cs.objectInWorld) world_->removeCollisionObject(cs.object.get());
    cs.objectInWorld = false;
    cs.object.reset();
}

void PhysicsWorld::detachFromBody(ColliderState& cs) {
    if (cs.inCompound && cs.body) {
        cs.body->compoundDirty = true;
        if (cs.childIndex >= 0 && size_t(cs.childIndex) < cs.body->children.size())
            cs.body->children[cs.childIndex] = nullptr;
    }
    cs.inCompound = false;
    cs.childIndex = -1;
}

void PhysicsWorld::placeOwnObject(ColliderState& cs) {
    glm::vec3 pos;
    glm::quat rot;
    ColliderPose(cs, pos, rot);
    const btTransform xf = ToBt(pos, rot);
    if (!cs.object) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionShape(cs.shape.get());
        cs.object->setUserPointer(&cs.tag);
        int flags = cs.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (cs.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cs.object->setCollisionFlags(flags);
        cs.object->setWorldTransform(xf);
        cs.object->setInterpolationWorldTransform(xf);
        // Static scenery sleeps; objects that follow a body are checked every step.
        cs.object->forceActivationState(cs.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world_->addCollisionObject(cs.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        cs.objectInWorld = true;
        return;
    }
    cs.object->setWorldTransform(xf);
    cs.object->setInterpolationWorldTransform(xf);
    // An object that follows a body never sleeps: the step about to run boxes it anyway.
    if (!(stepping_ && cs.body)) world_->updateSingleAabb(cs.object.get());
}

void PhysicsWorld::syncCollider(ColliderState& cs) {
    Collider* c = cs.collider;
    Transform* t = cs.transform;
    const unsigned version = t->version();
    const bool moved = version != cs.version;
    bool changed = false;

    if (moved) {
        const glm::vec3 scale = t->lossyScale();
        if (scale != cs.scale) {
            cs.scale = scale;
            changed = true;
        }
    }
    BodyState* body = cs.body;
    if (cs.attachGeneration != attachGeneration_ || t->parent() != cs.parent) {
        cs.attachGeneration = attachGeneration_;
        cs.parent = t->parent();
        Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
        body = rb ? rb->state_ : nullptr;
        cs.rail = c->GetComponentInParent<TrackSegment>() != nullptr;
    }
    const ShapeKey key = c->shapeKey();
    if (!(key == cs.key)) {
        cs.key = key;
        changed = true;
    }
    if (changed) {
        // A shape in a compound is replaced with the compound; one of its own, with its object.
        detachFromBody(cs);
        removeOwnObject(cs);
        if (cs.body) cs.body->compoundDirty = true;
        rebuildShape(cs);
    }
    const bool wantCompound = body && !c->isTrigger && cs.shape &&
                              (cs.key.kind == kBox || cs.key.kind == kSphere || cs.key.kind == kCapsule);
    if (body != cs.body || wantCompound != cs.inCompound || c->isTrigger != cs.trigger) {
        detachFromBody(cs);
        removeOwnObject(cs);
        cs.body = body;
        cs.trigger = c->isTrigger;
        cs.inCompound = wantCompound;
        if (wantCompound) body->compoundDirty = true;
    }
    if (cs.inCompound) {
        // Only a move relative to the body changes its place in the compound.
        if (moved && cs.body) {
            const unsigned below = t->versionBelow(cs.body->rb->transform());
            if (below != cs.bodyVersion) {
                cs.bodyVersion = below;
                cs.body->childrenMoved = true;
            }
        }
    } else if (cs.shape && (moved || !cs.objectInWorld)) {
        placeOwnObject(cs);
    }
    cs.version = version;
}

// ---- bodies ----

glm::vec3 PhysicsWorld::InertiaPerMass(const Rigidbody* rb) const {
    glm::vec3 sum(0.0f);
    float total = 0;
    const glm::vec3 bodyPos = rb->transform()->position();
    const glm::quat bodyRot = rb->transform()->rotation();
    for (const Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled() || c->GetComponentInParent<Rigidbody>() != rb) continue;
        float volume = 0;
        const glm::vec3 scale = c->transform()->lossyScale();
        const glm::vec3 own = PerMassInertia(c, scale, volume);
        if (volume <= 0) continue;
        // Parallel axes, in the body's frame.
        const glm::vec3 d = glm::inverse(bodyRot) *
                            (c->transform()->position() + c->transform()->rotation() * (c->center * scale) - bodyPos);
        const glm::vec3 shift(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        sum += volume * (own + shift);
        total += volume;
    }
    if (total <= 0) return glm::vec3(1.0f);
    return glm::max(sum / total, glm::vec3(1e-6f));
}

void PhysicsWorld::removeBodyFromWorld(BodyState& bs) {
    if (bs.body && bs.inWorld) world_->removeRigidBody(bs.body.get());
    bs.inWorld = false;
}

void PhysicsWorld::rebuildCompound(BodyState& bs) {
    removeBodyFromWorld(bs);
    Rigidbody* rb = bs.rb;
    bs.mode = rb->train_ ? BodyMode::RailBound : rb->isKinematic ? BodyMode::Kinematic : BodyMode::Dynamic;
    if (rb->train_) bs.assembly = std::uintptr_t(rb->train_->GetInstanceID());

    if (bs.compound) graveyardCompounds_.push_back(std::move(bs.compound));
    bs.compound = std::make_unique<btCompoundShape>(true);
    bs.children.clear();
    const glm::vec3 bodyPos = rb->transform()->position();
    const glm::quat invRot = glm::inverse(rb->transform()->rotation());
    for (auto& cs : colliders_) {
        if (cs->body != &bs || !cs->inCompound || !cs->shape) continue;
        glm::vec3 pos;
        glm::quat rot;
        ColliderPose(*cs, pos, rot);
        cs->childIndex = int(bs.children.size());
        bs.compound->addChildShape(ToBt(invRot * (pos - bodyPos), invRot * rot), cs->shape.get());
        bs.children.push_back(cs.get());
    }
    if (!bs.empty) bs.empty = std::make_unique<btEmptyShape>();
    btCollisionShape* shape = bs.children.empty() ? static_cast<btCollisionShape*>(bs.empty.get()) : bs.compound.get();
    bs.inertiaPerMass = InertiaPerMass(rb);

    if (!bs.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        bs.body = std::make_unique<btRigidBody>(info);
        bs.body->setUserPointer(&bs.tag);
    } else {
        bs.body->setCollisionShape(shape);
    }
    btRigidBody* body = bs.body.get();
    const btTransform xf = ToBt(bodyPos, rb->transform()->rotation());
    body->setWorldTransform(xf);
    body->setInterpolationWorldTransform(xf);
    body->setDamping(0, 0);
    if (bs.mode == BodyMode::Dynamic) {
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float m = std::max(rb->mass, 1e-6f);
        body->setMassProps(m, ToBt(bs.inertiaPerMass * m));
        bs.appliedMass = rb->mass;
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        body->setLinearVelocity(ToBt(rb->velocity_));
        body->setAngularVelocity(ToBt(rb->angularVelocity_));
    } else {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
    applyConstraints(bs);
    world_->addRigidBody(body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    body->setGravity(btVector3(0, 0, 0));
    bs.inWorld = true;
    bs.compoundDirty = false;
    bs.childrenMoved = false;
    bs.writtenVersion = rb->transform()->version();
}

void PhysicsWorld::applyConstraints(BodyState& bs) {
    const RigidbodyConstraints c = bs.rb->constraints;
    auto free = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    bs.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
    bs.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
    bs.appliedConstraints = c;
}

void PhysicsWorld::syncBody(BodyState& bs) {
    Rigidbody* rb = bs.rb;
    const BodyMode mode = rb->train_ ? BodyMode::RailBound : rb->isKinematic ? BodyMode::Kinematic : BodyMode::Dynamic;
    if (mode != bs.mode || bs.compoundDirty || !bs.body) {
        rebuildCompound(bs);
        return;
    }
    btRigidBody* body = bs.body.get();
    Transform* t = rb->transform();
    if (bs.childrenMoved) {
        // Children that moved relative to the body (or with it): refresh their offsets.
        bs.childrenMoved = false;
        const glm::vec3 bodyPos = t->position();
        const glm::quat invRot = glm::inverse(t->rotation());
        bool any = false;
        for (size_t i = 0; i < bs.children.size(); ++i) {
            ColliderState* cs = bs.children[i];
            if (!cs) continue;
            glm::vec3 pos;
            glm::quat rot;
            ColliderPose(*cs, pos, rot);
            const btTransform rel = ToBt(invRot * (pos - bodyPos), invRot * rot);
            const btTransform& old = bs.compound->getChildTransform(int(i));
            if ((old.getOrigin() - rel.getOrigin()).length2() > 1e-10f ||
                std::abs(std::abs(old.getRotation().dot(rel.getRotation())) - 1.0f) > 1e-7f) {
                bs.compound->updateChildTransform(int(i), rel, false);
                any = true;
            }
        }
        if (any) bs.compound->recalculateLocalAabb();
    }
    if (mode == BodyMode::Dynamic) {
        if (rb->mass != bs.appliedMass) {
            const float m = std::max(rb->mass, 1e-6f);
            body->setMassProps(m, ToBt(bs.inertiaPerMass * m));
            body->updateInertiaTensor();
            bs.appliedMass = rb->mass;
        }
        if (rb->constraints != bs.appliedConstraints) applyConstraints(bs);
        if (t->version() != bs.writtenVersion) {
            // Moved by game code: the body goes where its transform now says.
            const btTransform xf = ToBt(t->position(), t->rotation());
            body->setWorldTransform(xf);
            body->setInterpolationWorldTransform(xf);
            body->activate(true);
            world_->updateSingleAabb(body);
            bs.writtenVersion = t->version();
        }
    } else if (const unsigned version = t->version(); version != bs.writtenVersion) {
        // Kinematic and rail-bound bodies follow their transforms; a still one costs nothing.
        // They never sleep, so before a step Bullet boxes them itself (once is enough).
        body->setWorldTransform(ToBt(t->position(), t->rotation()));
        if (!stepping_) world_->updateSingleAabb(body);
        bs.writtenVersion = version;
    }
}

void PhysicsWorld::Sync() {
    for (size_t i = 0; i < awake_.size();) {
        ColliderState& cs = *awake_[i];
        syncCollider(cs);
        // Placed static scenery has nothing to look at until something changes.
        if (!cs.body && !cs.inCompound && cs.shape && cs.objectInWorld) sleep(cs);  // awake_[i] is another now
        else ++i;
    }
    for (size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i]);
    graveyard_.clear();
    graveyardMeshes_.clear();
    graveyardCompounds_.clear();
}

// ---- the step ----

void PhysicsWorld::preIntegrate(BodyState& bs, float dt) {
    Rigidbody* rb = bs.rb;
    btRigidBody* body = bs.body.get();
    const glm::vec3 inertia = bs.inertiaPerMass * std::max(rb->mass, 1e-6f);
    const Rigidbody::VelocityChange dv = rb->PendingVelocityChange(dt, rb->useGravity ? gravity : glm::vec3(0.0f), inertia);
    glm::vec3 v = rb->velocity_ + dv.linear;
    glm::vec3 w = rb->angularVelocity_ + dv.angular;
    v *= std::max(0.0f, 1.0f - rb->drag * dt);
    w *= std::max(0.0f, 1.0f - rb->angularDrag * dt);
    const float wl = glm::length(w);
    if (wl > rb->maxAngularVelocity && wl > 0) w *= std::max(rb->maxAngularVelocity, 0.0f) / wl;
    const RigidbodyConstraints c = rb->constraints;
    for (int axis = 0; axis < 3; ++axis) {
        if (HasConstraint(c, RigidbodyConstraints(2 << axis))) v[axis] = 0;
        if (HasConstraint(c, RigidbodyConstraints(16 << axis))) w[axis] = 0;
    }
    const bool nudged = rb->velocitySet_ || rb->angularVelocitySet_ || glm::dot(dv.linear, dv.linear) > 0 ||
                        glm::dot(dv.angular, dv.angular) > 0;
    if (nudged && !body->isActive()) body->activate(true);
    if (body->isActive()) {
        body->setLinearVelocity(ToBt(v));
        body->setAngularVelocity(ToBt(w));
    }
    bs.contactVelocity = body->isActive() ? v : glm::vec3(0.0f);
    bs.contactAngularVelocity = body->isActive() ? w : glm::vec3(0.0f);
    rb->ClearPending();
    rb->velocitySet_ = rb->angularVelocitySet_ = false;
}

void PhysicsWorld::writeBack(BodyState& bs) {
    Rigidbody* rb = bs.rb;
    btRigidBody* body = bs.body.get();
    rb->velocity_ = ToGlm(body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(body->getAngularVelocity());
    if (bs.mode != BodyMode::Dynamic || !body->isActive()) return;
    const btTransform& xf = body->getWorldTransform();
    rb->transform()->SetPositionAndRotation(ToGlm(xf.getOrigin()), ToGlm(xf.getRotation()));
    bs.writtenVersion = rb->transform()->version();
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    // Trains first: they write their bodies' transforms, which Sync then hands to Bullet. By
    // handle, as a train may go while another steps (the list is kept between steps; a step
    // inside a step makes its own).
    std::vector<Handle<RailTrain>> own;
    std::vector<Handle<RailTrain>>& trains = trainsBusy_ ? own : trainScratch_;
    const bool outer = !trainsBusy_;
    trainsBusy_ = true;
    trains.assign(trains_.begin(), trains_.end());
    for (auto& h : trains)
        if (RailTrain* t = h.get()) t->StepRail(dt, gravity);
    trains.clear();
    if (outer) trainsBusy_ = false;
    stepping_ = true;
    Sync();
    stepping_ = false;
    for (auto& bs : bodies_) {
        if (bs->mode == BodyMode::Dynamic) {
            preIntegrate(*bs, dt);
        } else {
            bs->rb->ClearPending();
            bs->rb->velocitySet_ = bs->rb->angularVelocitySet_ = false;
            bs->contactVelocity = bs->rb->velocity_;
            bs->contactAngularVelocity = bs->rb->angularVelocity_;
        }
    }
    if (onlyKinematic()) collideOnly(dt);
    else world_->stepSimulation(dt, 0, dt);
    for (auto& bs : bodies_) {
        if (bs->mode == BodyMode::Dynamic) writeBack(*bs);
        else if (bs->mode == BodyMode::Kinematic) {
            bs->rb->velocity_ = ToGlm(bs->body->getLinearVelocity());
            bs->rb->angularVelocity_ = ToGlm(bs->body->getAngularVelocity());
        }
    }
    collectAndDeliver();
}

bool PhysicsWorld::onlyKinematic() const {
    if (world_->getNumConstraints() > 0) return false;
    const auto& moving = world_->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (!body->isKinematicObject() || body->getActivationState() != DISABLE_DEACTIVATION || body->getMotionState())
            return false;
    }
    return true;
}

// Bullet's step for a world whose rigid bodies are all kinematic and never sleep, with no
// constraints, actions or motion states: nothing is integrated or solved, so the step is the
// kinematic velocities (worked out from the last two poses) and collision detection. Islands
// and the solver would find no body to move and change no object's state; skipping them gives
// the same contacts, pairs and velocities as stepSimulation.
void PhysicsWorld::collideOnly(float dt) {
    // Kinematic bodies have no mass, so Bullet files them as static objects too: they are not
    // on its list of moving bodies, but every rigid body in the world is one of ours.
    // A rail-bound body's Bullet velocity is read only by the solver, and a full step works it
    // out again from the pose kept here; a kinematic one's is handed back to game code.
    for (auto& bs : bodies_) {
        btRigidBody* body = bs->body.get();
        if (!bs->inWorld || !body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            continue;
        if (bs->mode == BodyMode::RailBound) body->setInterpolationWorldTransform(body->getWorldTransform());
        else body->saveKinematicState(dt);
    }
    auto& moving = world_->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) moving[i]->setHitFraction(1.0f);
    btDispatcherInfo& info = world_->getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    info.m_debugDraw = world_->getDebugDrawer();
    // Bullet's collision detection, with its box update visiting only the objects that can be
    // awake instead of every object in the world. Placed scenery sleeps from the moment it is
    // made (nothing wakes a static object), so the awake ones are the bodies and the objects of
    // colliders on bodies, which a sync never lets go to sleep. They are boxed in the world's
    // own order, as Bullet's loop would: the order decides the order of the pairs found.
    awakeObjects_.clear();
    for (auto& bs : bodies_)
        if (bs->inWorld && bs->body && bs->body->isActive()) awakeObjects_.push_back(bs->body.get());
    for (ColliderState* cs : awake_)
        if (cs->body && cs->object && cs->objectInWorld && cs->object->isActive()) awakeObjects_.push_back(cs->object.get());
    std::sort(awakeObjects_.begin(), awakeObjects_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
#ifndef NDEBUG
    // Exactly the objects Bullet's own loop would box.
    int active = 0;
    for (int i = 0; i < world_->getNumCollisionObjects(); ++i) active += world_->getCollisionObjectArray()[i]->isActive();
    assert(active == int(awakeObjects_.size()));
#endif
    for (btCollisionObject* o : awakeObjects_) world_->updateSingleAabb(o);
    world_->computeOverlappingPairs();
    dispatcher_->dispatchAllCollisionPairs(broadphase_->getOverlappingPairCache(), info, dispatcher_.get());
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider->collider;
    if (!tag->body) return nullptr;
    const auto& kids = tag->body->children;
    if (childIndex >= 0 && size_t(childIndex) < kids.size()) return kids[childIndex] ? kids[childIndex]->collider : nullptr;
    for (const ColliderState* cs : kids)
        if (cs) return cs->collider;
    return nullptr;
}

namespace {

}  // namespace

// Velocities as the bodies came into the step, before contacts were solved.
glm::vec3 PhysicsWorld::pointVelocity(const Collider* c, const glm::vec3& point) const {
    const Rigidbody* rb = c->attachedRigidbody();
    if (!rb) return glm::vec3(0.0f);
    const BodyState* bs = rb->state_;
    const glm::vec3 v = bs ? bs->contactVelocity : rb->velocity();
    const glm::vec3 w = bs ? bs->contactAngularVelocity : rb->angularVelocity();
    return v + glm::cross(w, point - rb->transform()->position());
}

namespace {

// The objects told about a collider's contacts: its own and its body's.
void Recipients(const Collider* c, GameObject* out[2]) {
    out[0] = c->gameObject();
    out[1] = nullptr;
    if (const Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != out[0]) out[1] = rb->gameObject();
}

// The behaviours of a delivery in progress, one list per depth (a handler may step the world
// again), kept between deliveries so that a delivery allocates nothing once warm. A deque: a
// deeper list added never moves the ones in use.
struct DeliveryScratch {
    std::deque<std::vector<Handle<MonoBehaviour>>> levels;
    size_t depth = 0;
};

DeliveryScratch& Deliveries() {
    static DeliveryScratch s;
    return s;
}

template <class Fn>
void DeliverTo(GameObject* go, Fn&& fn) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
    // Behaviours receive these even while disabled, as in the engine the logic was written for.
    DeliveryScratch& scratch = Deliveries();
    if (scratch.levels.size() <= scratch.depth) scratch.levels.emplace_back();
    std::vector<Handle<MonoBehaviour>>& targets = scratch.levels[scratch.depth];
    targets.clear();
    go->ForEachComponent<MonoBehaviour>([&](MonoBehaviour* mb) { targets.emplace_back(mb); });
    struct Deeper {
        DeliveryScratch& s;
        std::vector<Handle<MonoBehaviour>>& targets;
        ~Deeper() {
            --s.depth;
            targets.clear();
        }
    } deeper{scratch, targets};
    ++scratch.depth;
    for (auto& h : targets) {
        MonoBehaviour* mb = h.get();
        if (!mb || mb->IsPendingDestroy() || !go->activeInHierarchy()) continue;
        fn(mb);
    }
}

}  // namespace

void PhysicsWorld::collectAndDeliver() {
    std::map<PairKey, Pair> current;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() >= Physics::kContactOffset) continue;
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool zeroIsA = c0->GetInstanceID() < c1->GetInstanceID();
            Collider* a = zeroIsA ? c0 : c1;
            Collider* b = zeroIsA ? c1 : c0;
            Pair& p = current[PairKey{a->GetInstanceID(), b->GetInstanceID()}];
            if (!p.a) {
                p.a = a;
                p.b = b;
                p.serialA = a->state_ ? a->state_->serial : 0;
                p.serialB = b->state_ ? b->state_->serial : 0;
                p.trigger = a->isTrigger || b->isTrigger;
            }
            if (p.trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 normalOn0 = ToGlm(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
            cp.normal = zeroIsA ? normalOn0 : -normalOn0;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            p.impulse += cp.normal * pt.getAppliedImpulse();
            p.points.push_back(cp);
        }
    }

    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        const Pair* pair;
    };
    std::vector<Event> events;
    std::map<PairKey, Pair> previous;
    previous.swap(pairs_);
    for (auto& [key, p] : previous) {
        auto it = current.find(key);
        if (it != current.end() && it->second.serialA == p.serialA && it->second.serialB == p.serialB) continue;
        // Ended by separation, not by one side going away: only then is there an exit.
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b && a->state_ && b->state_ && a->state_->serial == p.serialA && b->state_->serial == p.serialB)
            events.push_back({Kind::Exit, &p});
    }
    for (auto& [key, p] : current) {
        auto it = previous.find(key);
        const bool stay = it != previous.end() && it->second.serialA == p.serialA && it->second.serialB == p.serialB;
        events.push_back({stay ? Kind::Stay : Kind::Enter, &p});
    }
    pairs_ = current;

    auto stillTouching = [](const Pair& p) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        return a && b && a->state_ && b->state_ && a->state_->serial == p.serialA && b->state_->serial == p.serialB &&
               a->isActiveAndEnabled() && b->isActiveAndEnabled();
    };

    for (const Event& e : events) {
        const Pair& p = *e.pair;
        for (int side = 0; side < 2; ++side) {
            if (e.kind != Kind::Exit ? !stillTouching(p) : !(p.a && p.b)) break;
            Collider* self = side == 0 ? p.a.get() : p.b.get();
            Collider* other = side == 0 ? p.b.get() : p.a.get();
            GameObject* recipients[2];
            Recipients(self, recipients);
            if (p.trigger) {
                const Handle<Collider> otherHandle(other);
                for (GameObject* go : recipients) {
                    DeliverTo(go, [&](MonoBehaviour* mb) {
                        Collider* o = otherHandle.get();
                        if (!o) return;
                        if (e.kind == Kind::Enter) mb->OnTriggerEnter(o);
                        else if (e.kind == Kind::Stay) mb->OnTriggerStay(o);
                        else mb->OnTriggerExit(o);
                    });
                }
                continue;
            }
            Collision col;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.impulse = side == 0 ? p.impulse : -p.impulse;
            if (e.kind != Kind::Exit) {
                col.contacts = p.points;
                for (ContactPoint& cp : col.contacts) {
                    if (side == 1) cp.normal = -cp.normal;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                }
            }
            const glm::vec3 at = col.contacts.empty() ? self->transform()->position() : col.contacts[0].point;
            col.relativeVelocity = pointVelocity(other, at) - pointVelocity(self, at);
            for (GameObject* go : recipients) {
                DeliverTo(go, [&](MonoBehaviour* mb) {
                    if (e.kind != Kind::Exit && !stillTouching(p)) return;
                    if (e.kind == Kind::Enter) mb->OnCollisionEnter(col);
                    else if (e.kind == Kind::Stay) mb->OnCollisionStay(col);
                    else mb->OnCollisionExit(col);
                });
            }
        }
    }
}

// ---- queries ----

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    int layerMask = ~0;
    bool hitTriggers = true;
    const Collider* only = nullptr;
    bool all = false;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = TagOf(o);
        if (!tag) return false;
        if (tag->collider) {
            const Collider* c = tag->collider->collider;
            return accepts(c);
        }
        return true;  // a body's children are checked one by one
    }
    bool accepts(const Collider* c) const {
        if (only && c != only) return false;
        if (!(LayerBit(c) & std::uint32_t(layerMask))) return false;
        return hitTriggers || !c->isTrigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        Collider* c = nullptr;
        if (tag && tag->collider) {
            c = tag->collider->collider;
        } else if (tag && tag->body) {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            const auto& kids = tag->body->children;
            if (child >= 0 && size_t(child) < kids.size() && kids[child]) c = kids[child]->collider;
            if (!c || !accepts(c)) return m_closestHitFraction;
        }
        if (!c) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = glm::normalize(ToGlm(n));
        hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
        hit.distance = r.m_hitFraction * length;
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* closest,
                           std::vector<RaycastHit>* all, const Collider* only) {
    Sync();
    const glm::vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : glm::vec3(0, 0, 1);
    const float length = std::isfinite(maxDistance) ? std::max(maxDistance, 0.0f) : 1e6f;
    if (length <= 0) return false;
    RayCollector cb;
    cb.world = this;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.only = only;
    cb.all = all != nullptr;
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * length);
    cb.length = length;
    world_->rayTest(cb.from, cb.to, cb);
    if (cb.hits.empty()) return false;
    if (all) {
        std::sort(cb.hits.begin(), cb.hits.end(),
                  [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        *all = std::move(cb.hits);
    } else if (closest) {
        *closest = cb.hits.front();
    }
    return true;
}

}  // namespace engine::detail
