#pragma once
// Component: something attached to a GameObject. Behaviour: a component that can be enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/object.h"

namespace engine {

class ClassInfo;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    using SelfClass = Component;
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const;
    // The copy Instantiate makes; each registered class answers with its own type.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(const std::string& message, const Arg& arg = {}) const;
    void BroadcastMessage(const std::string& message, const Arg& arg = {}) const;

    // Whether the component counts as enabled (components without an enabled flag always do).
    virtual bool IsEnabledSelf() const { return true; }
    bool isActiveAndEnabled() const { return effectiveEnabled_; }
    bool IsAwake() const { return awoken_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Lifecycle, called by the world. Awake runs once when the object is first active;
    // OnEnable/OnDisable follow "active in hierarchy and enabled"; OnDestroy runs once if awake.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool effectiveEnabled_ = false;
    bool pendingDestroy_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    using SelfClass = Behaviour;
    static const ClassInfo& StaticClass();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsEnabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
