#pragma once
// The world: every live object, their lifecycle, deferred destruction, copies, and the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

enum class FrameHook {
    PhysicsStep,  // once per fixed step, after FixedUpdate: physics and its callbacks
    Input,        // before Update
    Render,       // after LateUpdate
    GuiBegin,     // around the OnGUI pass
    GuiEnd,
    EndOfFrame,   // after deferred destroys
    FixedStepBegin,  // once per fixed step, before FixedUpdate
};

class World {
public:
    static World& Get();

    // Objects
    GameObject* CreateObject(const std::string& name, Transform* parent);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(Object* object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First component of the named class (or a subclass) on a live object.
    Component* FindComponentByClass(const std::string& className, bool includeInactive) const;

    // Scene building: objects made while a scene is built wake together when it is done.
    void BeginSceneBuild(int sceneHandle);
    void EndSceneBuild();
    int creationScene() const;
    void SetActiveScene(int handle) { activeScene_ = handle; }
    void DestroySceneObjects(int sceneHandle);

    // One frame of the loop with the given real time since the last frame.
    void Frame(double realDelta);
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    int AddHook(FrameHook hook, std::function<void()> fn);
    void RemoveHook(int id);

    // Destroys everything with the usual callbacks and clears all schedules (tests, shutdown).
    void Reset();

    size_t behaviourCount() const { return behaviours_.size(); }

    // Called by GameObject, Component and Transform.
    void ComponentAdded(Component* c);
    void RefreshComponent(Component* c);
    void HierarchyActiveChanged(GameObject* go);
    void ParentChanged(GameObject* go);

    static constexpr int kPersistentScene = -2;

private:
    World() = default;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<MonoBehaviour*> behaviours_;
    // The behaviours that override each per-frame call (FrameCall bit order), in behaviours_ order.
    std::vector<MonoBehaviour*> callers_[4];
    std::vector<Handle<MonoBehaviour>> startQueue_;
    // Handles: an entry may be freed before its turn (a scene load, or its owner going first).
    std::vector<Handle<Object>> destroyQueue_;
    struct Delayed {
        Handle<Object> target;
        double due;
    };
    std::vector<Delayed> delayed_;
    struct Hook {
        int id;
        FrameHook when;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    int buildingScene_ = -1;
    int activeScene_ = 1;

    bool deferred(const GameObject* go) const { return go->awaitingBuild_; }
    void queueStart(Component* c);
    void runStarts();
    void runHooks(FrameHook when);
    void addBehaviour(MonoBehaviour* mb);
    // Runs one per-frame call (the index of its FrameCall bit) on the started, enabled callers.
    void callEach(int call, void (MonoBehaviour::*fn)());
    template <class Pred>
    void forgetBehaviours(Pred dead);
    void processDestroys();
    void destroyObjectsNow(const std::vector<GameObject*>& roots);
    void destroyComponentNow(Component* c);
    void stopRoutinesOf(GameObject* go);
    void deactivateComponent(Component* c);
    void wakeSubtree(GameObject* go);
};

// The engine-wide forms used by game code.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
inline void Destroy(Object* object, float delay = 0) { World::Get().Destroy(object, delay); }
inline void DontDestroyOnLoad(Object* object) { World::Get().DontDestroyOnLoad(object); }

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& go : World::Get().objects()) {
        if (go->IsPendingDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : World::Get().objects()) {
        if (go->IsPendingDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
