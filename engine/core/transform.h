#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Axes follow the engine the game logic was written for: +X right, +Y up, +Z forward;
// Euler angles are in degrees, applied about Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace engine {

class Transform final : public Component {
    RR_COMPONENT(Transform, Component)
public:
    Transform() = default;
    // A copy keeps the local values; the hierarchy is rebuilt by whoever copies it.
    Transform(const Transform& other)
        : Component(other),
          localPosition_(other.localPosition_),
          localRotation_(other.localRotation_),
          localScale_(other.localScale_) {}

    // Hierarchy
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root();
    Transform* Find(const std::string& childName) const;  // direct child by name, or a/b path
    bool IsChildOf(const Transform* other) const;

    // Local values
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform* target, const glm::vec3& worldUp = {0, 1, 0});

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale

    // Bumped on every change of this transform or a parent; cheap change detection for mirrors.
    unsigned version() const;
    // The same, counting only this transform and its parents below `ancestor` (all of them
    // for none): a change of `ancestor` or above leaves it alone.
    unsigned versionBelow(const Transform* ancestor) const;

    // A one-shot watch for mirrors that would rather be told than look: after Watch(), the next
    // change of this transform or of a parent calls the hook (once, with this transform).
    // Changes never reach a transform that is gone, so a hook may read the transform it is told
    // about.
    using WatchHook = void (*)(Transform*);
    static void SetWatchHook(WatchHook hook);
    void Watch();
    bool watched() const { return watched_; }

private:
    friend class World;
    friend class GameObject;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // World matrix and rotation, refreshed together on the first read after a change.
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    mutable bool inverseKnown_ = false;  // inverseWorld_ is the inverse of the world matrix as it is
    mutable bool inverseRotationKnown_ = false;  // and inverseRotation_ of the world rotation
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool watched_ = false;
    unsigned localVersion_ = 0;

    void markDirty();
    void invalidateWorld();
    void refreshWorld() const;
    const glm::mat4& inverseWorld() const;  // worldToLocalMatrix(), worked out once per world matrix
    const glm::quat& inverseRotation() const;  // the same for the world rotation
    // Local values that put this transform at a world position or rotation under its parent.
    glm::vec3 localPositionFor(const glm::vec3& worldPosition) const;
    glm::quat localRotationFor(const glm::quat& worldRotation) const;
    void attach(Transform* parent, int index = -1);
    void detach();
};

// Euler conversions as the engine the logic was written for makes them (degrees, Z then X then Y).
glm::quat QuaternionEuler(const glm::vec3& degrees);
glm::vec3 QuaternionToEuler(const glm::quat& q);

}  // namespace engine
