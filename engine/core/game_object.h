#pragma once
// A scene object: a name, tag, layer, active flag, a Transform and components.
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

namespace detail {
// A class with its own class table is matched by walking the component's table up its bases
// (pointer compares); anything else, such as a pointer-handler interface, by dynamic_cast.
template <class T, class = void>
struct HasClassTable : std::false_type {};
template <class T>
struct HasClassTable<T, std::void_t<typename T::SelfClass>> : std::is_same<typename T::SelfClass, T> {};

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (HasClassTable<T>::value) {
        const ClassInfo* want = &T::StaticClass();
        T* out = nullptr;
        for (const ClassInfo* k = &c->GetClass(); k; k = k->base)
            if (k == want) {
                out = static_cast<T*>(c);
                break;
            }
        assert(out == dynamic_cast<T*>(c) && "a class table's base differs from the class's own");
        return out;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Created in the scene being built, else the active scene; under `parent` when given.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    int sceneHandle() const { return scene_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const std::string& className);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t) out.push_back(t);
        return out;
    }
    // Each component of type T, without building a list; one added meanwhile is reached too.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* t = detail::ComponentAs<T>(components_[i].get()); t) fn(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const std::string& className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named messages: to every component of this object, or of this object and its children.
    // Inactive objects get none; a message no component answers is ignored.
    void SendMessage(const std::string& message, const Arg& arg = {});
    void BroadcastMessage(const std::string& message, const Arg& arg = {});

    // Active objects only, as the engine the logic was written for does.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Any object, active or not (builders and tests).
    static GameObject* FindIncludingInactive(const std::string& name);

    bool IsPendingDestroy() const { return pendingDestroy_; }

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(const std::string& name);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool awaitingBuild_ = false;  // made while a scene is built; wakes when the build ends
    int scene_ = -1;

    void addComponent(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
};

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (auto* t = detail::ComponentAs<T>(c.get()); t) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}

namespace detail {
template <class C>
Component* AddComponentTo(GameObject& go) {
    return go.AddComponent<C>();
}
}  // namespace detail

}  // namespace engine
