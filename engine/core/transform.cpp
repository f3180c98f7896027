#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {
unsigned g_transformVersion = 0;
Transform::WatchHook g_watchHook = nullptr;

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
}  // namespace

RR_REGISTER(Transform) {}

glm::quat QuaternionEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuaternionToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; rotation = Ry * Rx * Rz.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

void Transform::markDirty() {
    localVersion_ = ++g_transformVersion;
    invalidateWorld();
}

void Transform::invalidateWorld() {
    // A dirty transform's children are dirty already: they were marked with it, or since.
    // Their own versions stay: version() reads the parents' as well.
    if (worldDirty_) return;
    worldDirty_ = true;
    // A clean transform has clean parents (its world was made from theirs), so every change
    // after Watch() comes down this way while the watch stands.
    if (watched_) {
        watched_ = false;
        if (g_watchHook) g_watchHook(this);
    }
    for (Transform* c : children_) c->invalidateWorld();
}

unsigned Transform::version() const { return versionBelow(nullptr); }

void Transform::SetWatchHook(WatchHook hook) { g_watchHook = hook; }

void Transform::Watch() {
    localToWorldMatrix();  // clean, with clean parents: the next change of any of them reaches here
    watched_ = true;
}

void Transform::refreshWorld() const {
    // translate * rotate * scale, written out: the rotation's columns scaled, then the offset.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                    glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    inverseKnown_ = inverseRotationKnown_ = false;
}

const glm::mat4& Transform::inverseWorld() const {
    const glm::mat4& m = localToWorldMatrix();
    if (!inverseKnown_) {
        inverseWorld_ = glm::inverse(m);
        inverseKnown_ = true;
    }
    return inverseWorld_;
}

const glm::quat& Transform::inverseRotation() const {
    if (worldDirty_) refreshWorld();
    if (!inverseRotationKnown_) {
        inverseRotation_ = glm::inverse(worldRotation_);
        inverseRotationKnown_ = true;
    }
    return inverseRotation_;
}

unsigned Transform::versionBelow(const Transform* ancestor) const {
    unsigned v = 0;
    for (const Transform* t = this; t && t != ancestor; t = t->parent_) v = std::max(v, t->localVersion_);
    return v;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) refreshWorld();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return inverseWorld(); }

void Transform::attach(Transform* parent, int index) {
    parent_ = parent;
    auto& kids = parent->children_;
    if (index < 0 || index > int(kids.size())) kids.push_back(this);
    else kids.insert(kids.begin() + index, this);
    worldDirty_ = false;  // force the walk below to reach the children
    markDirty();
}

void Transform::detach() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    parent_ = nullptr;
    worldDirty_ = false;
    markDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("SetParent: " + gameObject()->name + " cannot be its own descendant's child");
        return;
    }
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    detach();
    if (parent) attach(parent);
    if (worldPositionStays) {
        SetPositionAndRotation(p, r);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale({ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z});
    }
    World::Get().ParentChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& kids = parent_->children_;
    return int(std::find(kids.begin(), kids.end(), this) - kids.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    index = std::clamp(index, 0, int(kids.size()));
    kids.insert(kids.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != first) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

glm::vec3 Transform::localEulerAngles() const { return QuaternionToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuaternionEuler(d)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    if (worldDirty_) refreshWorld();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::localPositionFor(const glm::vec3& p) const {
    return parent_ ? glm::vec3(parent_->inverseWorld() * glm::vec4(p, 1.0f)) : p;
}

glm::quat Transform::localRotationFor(const glm::quat& q) const {
    return glm::normalize(parent_ ? parent_->inverseRotation() * q : q);
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = localPositionFor(p);
    markDirty();
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation_ = localRotationFor(q);
    markDirty();
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuaternionEuler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = localPositionFor(p);
    localRotation_ = localRotationFor(q);
    markDirty();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
    glm::quat q = QuaternionEuler(euler);
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-9f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    if (glm::length(glm::cross(up, dir)) < 1e-6f) up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

}  // namespace engine
