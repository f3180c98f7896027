/*
 * Owns the game objects and drives their life: creation, waking, the frame loop and destruction.
 * New objects wake at once, or together at EndSceneBuild() if made during a scene build;
 * RefreshComponent() then calls Awake and OnEnable and queues Start, which runStarts() delivers
 * from Frame(). Destroy() only queues, and the queue is worked off near the end of the frame, so
 * raw pointers held by the loops outlive ordinary Destroy() calls. Callbacks can add objects and
 * components at nearly any point, hence the index loops, copied lists and bounded passes.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/invoke_scheduler.h"
#include "engine/time/routine_scheduler_access.h"
#include "engine/time/time.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

// A handle of 0 or more means a build is under way and takes precedence over the active scene.
int World::creationScene() const { return buildingScene_ >= 0 ? buildingScene_ : activeScene_; }

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    auto t = std::make_unique<Transform>();
    t->owner_ = raw;
    // The transform is marked awake and enabled by hand, so RefreshComponent() never calls its
    // Awake.
    t->awoken_ = true;
    t->effectiveEnabled_ = true;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    raw->scene_ = parent ? parent->gameObject()->scene_ : creationScene();
    raw->awaitingBuild_ = buildingScene_ >= 0;
    // attach() does not report to ParentChanged(), so scene and activity are set here directly,
    // the activity once the parent is known.
    if (parent) raw->transform_->attach(parent);
    raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    objects_.push_back(std::move(go));
    return raw;
}

// Bit k of frameCalls_ puts the behaviour in callers_[k], with the numbering Frame() passes to
// callEach(). A mask of 5, bits 0 and 2, means FixedUpdate and LateUpdate.
void World::addBehaviour(MonoBehaviour* mb) {
    mb->frameCalls_ = mb->GetClass().frameCalls;
    behaviours_.push_back(mb);
    for (unsigned k = 0; k < 4; ++k)
        if (mb->frameCalls_ & (1u << k)) callers_[k].push_back(mb);
}

void World::callEach(int call, void (MonoBehaviour::*fn)()) {
    // By index: a behaviour may add others while it runs; they wait for the next round.
    const auto& list = callers_[call];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = list[i];
        // A behaviour waits here until runStarts() has called its Start, and is passed over while
        // disabled.
        if (b->started_ && b->isActiveAndEnabled()) (b->*fn)();
    }
}

// These lists hold raw pointers that own nothing, so this must run before the behaviours are
// freed.
template <class Pred>
void World::forgetBehaviours(Pred dead) {
    std::erase_if(behaviours_, dead);
    for (auto& list : callers_) std::erase_if(list, dead);
}

// Registration happens even for a deferred object; only the waking is put off.
void World::ComponentAdded(Component* c) {
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) addBehaviour(mb);
    if (!deferred(c->owner_)) RefreshComponent(c);
}

// startQueued_ keeps a behaviour that is switched off and on before its Start from being queued
// twice.
void World::queueStart(Component* c) {
    auto* mb = dynamic_cast<MonoBehaviour*>(c);
    if (!mb || mb->started_ || mb->startQueued_) return;
    mb->startQueued_ = true;
    startQueue_.push_back(mb);
}

// Brings a component in line with its object: Awake once, the first time the object is active,
// then OnEnable or OnDisable only when the effective state flips. The flags are set before each
// callback, so a nested call sees the step as done.
void World::RefreshComponent(Component* c) {
    GameObject* go = c->owner_;
    // A scene being built wakes all at once when it is done, whatever was switched meanwhile.
    if (!go || c->pendingDestroy_ || deferred(go)) return;
    if (go->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have changed the object's state: read it again.
    const bool want = c->awoken_ && go->activeInHierarchy_ && c->IsEnabledSelf() && !c->pendingDestroy_;
    if (want && !c->effectiveEnabled_) {
        c->effectiveEnabled_ = true;
        c->OnEnable();
        // OnEnable may have switched the component off again; then there is nothing to start yet.
        if (c->effectiveEnabled_) queueStart(c);
    } else if (!want && c->effectiveEnabled_) {
        c->effectiveEnabled_ = false;
        c->OnDisable();
    }
}

// Used when the object goes inactive or dies. Unlike a mere disabling through RefreshComponent(),
// it also stops the behaviour's routines, even if the component was already disabled.
void World::deactivateComponent(Component* c) {
    if (c->effectiveEnabled_) {
        c->effectiveEnabled_ = false;
        c->OnDisable();
    }
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) Routines().StopAllOf(mb);
}

namespace {
// Lists a parent before its children, in sibling order.
void collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) collectSubtree(child->gameObject(), out);
}
}  // namespace

void World::HierarchyActiveChanged(GameObject* root) {
    // Flags first, for the whole subtree, so callbacks see the final state.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        Transform* p = go->transform_->parent();
        bool now = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        // A child's flag depends only on its own switch and its parent's flag, so where this one
        // is unchanged the branch below needs no visit.
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        changed.push_back(go);
        auto& kids = go->transform_->children();
        // Pushed in reverse because the stack pops the last first; the children are then handled
        // in sibling order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (GameObject* go : changed) {
        // An object waiting for destruction may still be switched off, but is not woken again.
        if (go->pendingDestroy_ && go->activeInHierarchy_) continue;
        if (deferred(go)) continue;
        // Index loop: a callback may add components.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (go->activeInHierarchy_) {
                RefreshComponent(c);
            } else {
                deactivateComponent(c);
            }
        }
    }
}

// An object moved under a parent joins the parent's scene with its whole subtree. One that becomes
// a root keeps the scene it had.
void World::ParentChanged(GameObject* go) {
    Transform* p = go->transform_->parent();
    if (p && p->gameObject()->scene_ != go->scene_) {
        std::vector<GameObject*> sub;
        collectSubtree(go, sub);
        for (GameObject* o : sub) o->scene_ = p->gameObject()->scene_;
    }
    HierarchyActiveChanged(go);
}

// For objects whose activity flags are already set: HierarchyActiveChanged() would find no
// difference there and call nothing. Parents wake before children, and an inactive object ends its
// branch.
void World::wakeSubtree(GameObject* go) {
    if (!go->activeInHierarchy_) return;
    for (size_t i = 0; i < go->components_.size(); ++i) RefreshComponent(go->components_[i].get());
    auto kids = go->transform_->children();  // copy: Awake may reparent
    for (Transform* child : kids) wakeSubtree(child->gameObject());
}

void World::BeginSceneBuild(int sceneHandle) { buildingScene_ = sceneHandle; }

void World::EndSceneBuild() {
    // Cleared first, so objects created by the Awake calls below go to the active scene and are
    // not marked as awaiting the build.
    buildingScene_ = -1;
    // Everything made during the build wakes (Awake, OnEnable) before any of it starts, wherever
    // it ended up: a builder may keep an object across loads or hang it under a survivor.
    std::vector<GameObject*> built;
    for (auto& go : objects_)
        if (go->awaitingBuild_) built.push_back(go.get());
    // Cleared on the whole batch before the first wake, since one object's Awake may switch
    // another. The batch is a separate list because Awake may also grow objects_.
    for (GameObject* go : built) go->awaitingBuild_ = false;
    const std::unordered_set<const GameObject*> inBuild(built.begin(), built.end());
    for (GameObject* go : built) {
        Transform* p = go->transform_->parent();
        // Start only from the tops of the batch; wakeSubtree() reaches the rest. A built object
        // under a survivor counts as a top.
        if (!p || !inBuild.count(p->gameObject())) wakeSubtree(go);
    }
}

// ---- copies ----

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;

    // Objects and transforms first, so every reference target exists before components copy.
    std::function<GameObject*(const GameObject*, Transform*)> copyObject =
        [&](const GameObject* src, Transform* under) {
            std::unique_ptr<GameObject> go(new GameObject(src->name));
            GameObject* dst = go.get();
            auto t = std::make_unique<Transform>(*src->transform_);
            t->owner_ = dst;
            t->awoken_ = true;
            t->effectiveEnabled_ = true;
            dst->transform_ = t.get();
            dst->components_.push_back(std::move(t));
            dst->tag = src->tag;
            dst->layer = src->layer;
            dst->activeSelf_ = src->activeSelf_;
            // Stays false until the components are copied and their references rebound, so the
            // copy is not treated as active too early.
            dst->activeInHierarchy_ = false;
            dst->scene_ = under ? under->gameObject()->scene_ : creationScene();
            dst->awaitingBuild_ = buildingScene_ >= 0;
            objects_.push_back(std::move(go));
            if (under) dst->transform_->attach(under);
            map[src] = dst;
            map[src->transform_] = dst->transform_;
            pairs.emplace_back(src, dst);
            for (Transform* child : src->transform_->children()) copyObject(child->gameObject(), dst->transform_);
            return dst;
        };

    // Copied without a parent first. The parent may be the original itself or lie below it, and
    // attaching early would put the copy among the children still being walked.
    GameObject* root = copyObject(original, nullptr);
    root->name = original->name + "(Clone)";
    if (parent) {
        root->transform_->attach(parent);
        root->scene_ = parent->gameObject()->scene_;
    } else {
        // Without a parent the copy stands where the original stands in the world.
        root->transform_->SetPositionAndRotation(original->transform_->position(),
                                                 original->transform_->rotation());
        root->transform_->SetLocalScale(original->transform_->lossyScale());
    }
    // The descendants took the scene of the still parentless root; bring them to its final one.
    for (auto& pr : pairs) pr.second->scene_ = root->scene_;

    detail::CloneContext ctx;
    // Set only while components are being cloned. The references gathered in ctx are rebound after
    // the loop, because a component may refer to one that is cloned later.
    detail::CurrentCloneContext() = &ctx;
    std::vector<Component*> added;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            // The transform was already copied along with its object.
            if (c.get() == src->transform_) continue;
            std::unique_ptr<Component> copy = c->CloneComponent();
            copy->owner_ = dst;
            map[c.get()] = copy.get();
            added.push_back(copy.get());
            dst->components_.push_back(std::move(copy));
        }
    }
    detail::CurrentCloneContext() = nullptr;
    // References into the original hierarchy now point into the copy. A dead reference is left
    // alone: its address may since belong to an object of the original.
    for (auto& p : ctx.pending) {
        if (!p.handle->object()) continue;
        auto it = map.find(p.handle->rawObject());
        // A target outside the copied hierarchy is not in the map, and the reference keeps
        // pointing at it.
        if (it != map.end()) p.rebind(p.handle, it->second);
    }

    for (Component* c : added)
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) addBehaviour(mb);
    // Activity flags for the copy, then wake it if it is active (it stays asleep otherwise).
    for (auto& [src, dst] : pairs) {
        // pairs lists parents before children, so the parent's flag is already settled when a
        // child reads it.
        Transform* p = dst->transform_->parent();
        dst->activeInHierarchy_ = dst->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    // During a scene build the copy is left for EndSceneBuild() to wake.
    if (!deferred(root)) wakeSubtree(root);
    return root;
}

// ---- destruction ----

void World::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->transform_->parent()) {
        Debug::LogError("DontDestroyOnLoad only works for root objects: " + go->name);
        return;
    }
    std::vector<GameObject*> sub;
    collectSubtree(go, sub);
    // DestroySceneObjects() picks roots by scene handle, so the move keeps the subtree out of the
    // unloading of other scenes.
    for (GameObject* o : sub) o->scene_ = kPersistentScene;
}

// Only marks and queues; the object lives on until processDestroys(). pendingDestroy_ makes a
// repeated call harmless to the queue.
void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        // Holds a handle, not a pointer, as the target may die before its time. A delay of 2 asked
        // for at time 10 falls due at 12.
        delayed_.push_back({Handle<Object>(object), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->pendingDestroy_) return;
        go->pendingDestroy_ = true;
        destroyQueue_.emplace_back(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying a Transform is not allowed; destroy its object instead");
            return;
        }
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
        destroyQueue_.emplace_back(c);
    }
}

// Runs OnDisable, then OnDestroy if the component ever woke, and takes it out of the call lists
// before the erase frees it. The pointer is invalid afterwards.
void World::destroyComponentNow(Component* c) {
    GameObject* go = c->owner_;
    deactivateComponent(c);
    if (c->awoken_) c->OnDestroy();
    // OnDestroy may have started routines on an object that is still active.
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) Routines().StopAllOf(mb);
    c->MarkDead();
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) forgetBehaviours([mb](MonoBehaviour* b) { return b == mb; });
    auto& comps = go->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }),
                comps.end());
}

void World::stopRoutinesOf(GameObject* go) {
    for (auto& c : go->components_)
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) Routines().StopAllOf(mb);
}

// Works in phases over the whole set: mark, disable, OnDestroy, mark dead, unlink, free. Callbacks
// of one dying object can therefore still reach the others in memory, and the early marks keep
// them from being woken or queued again.
void World::destroyObjectsNow(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) collectSubtree(r, all);
    for (GameObject* go : all) go->pendingDestroy_ = true;
    for (GameObject* go : all)
        for (size_t i = 0; i < go->components_.size(); ++i) deactivateComponent(go->components_[i].get());
    for (GameObject* go : all)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            // Transforms are left out: their awoken_ flag was set by hand, without an Awake to
            // match.
            if (c->awoken_ && c != go->transform_) c->OnDestroy();
        }
    // Components added during OnDestroy die with their object; they never woke.
    std::unordered_set<const Object*> dead;
    for (GameObject* go : all) {
        // OnDisable and OnDestroy may have started routines on these still-active objects.
        stopRoutinesOf(go);
        dead.insert(go);
        go->MarkDead();
        for (auto& c : go->components_) {
            c->MarkDead();
            dead.insert(c.get());
        }
    }
    // Not only the roots: a callback may have moved a dying object under a living one.
    for (GameObject* go : all)
        if (Transform* p = go->transform_->parent(); p && !dead.count(p->gameObject())) go->transform_->detach();
    forgetBehaviours([&](MonoBehaviour* mb) { return dead.count(mb) != 0; });
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& go) { return dead.count(go.get()) != 0; });
}

void World::processDestroys() {
    // OnDestroy may destroy more; bounded so a misbehaving chain cannot hang the frame.
    for (int pass = 0; pass < 64 && !destroyQueue_.empty(); ++pass) {
        std::vector<Object*> queue;
        for (auto& h : destroyQueue_)
            if (Object* o = h.get()) queue.push_back(o);
        // Emptied before callbacks run, so what they destroy lands in the next pass. Anything left
        // after the last pass stays queued for the next frame.
        destroyQueue_.clear();
        std::vector<GameObject*> roots;
        std::unordered_set<const GameObject*> queued;
        for (Object* o : queue)
            if (auto* go = dynamic_cast<GameObject*>(o)) queued.insert(go);
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // A child queued with its parent goes with the parent.
                bool underQueued = false;
                for (Transform* p = go->transform_->parent(); p; p = p->parent())
                    if (queued.count(p->gameObject())) underQueued = true;
                if (!underQueued) roots.push_back(go);
            }
        }
        for (Object* o : queue) {
            auto* c = dynamic_cast<Component*>(o);
            if (!c || !c->IsAlive()) continue;
            bool ownerGoing = false;
            // The walk starts at the component's own object: if that or an ancestor is queued,
            // destroyObjectsNow() takes the component along.
            for (Transform* p = c->owner_->transform_; p; p = p->parent())
                if (queued.count(p->gameObject())) ownerGoing = true;
            if (!ownerGoing) destroyComponentNow(c);
        }
        if (!roots.empty()) destroyObjectsNow(roots);
    }
}

void World::DestroySceneObjects(int sceneHandle) {
    // OnDestroy may make objects in the scene being unloaded; they go with it rather than linger
    // in a scene nothing will unload again. Bounded like the destroy queue.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<GameObject*> roots;
        for (auto& go : objects_)
            if (go->scene_ == sceneHandle && !go->transform_->parent()) roots.push_back(go.get());
        if (roots.empty()) break;
        destroyObjectsNow(roots);
    }
    // Drop queue entries whose objects just died here, so processDestroys() does not carry them.
    std::erase_if(destroyQueue_, [](const Handle<Object>& h) { return !h; });
}

// Returns the first match in the order of objects_, or null for an unknown class name.
Component* World::FindComponentByClass(const std::string& className, bool includeInactive) const {
    const ClassInfo* cls = FindClass(className);
    if (!cls) return nullptr;
    for (auto& go : objects_) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        for (auto& c : go->components_)
            if (c->IsAlive() && c->GetClass().IsA(*cls)) return c.get();
    }
    return nullptr;
}

// ---- frame loop ----

int World::AddHook(FrameHook hook, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, hook, std::move(fn)});
    return id;
}

void World::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// The size is read anew each time, so a hook added for the same point during the run is still
// called in this round, unlike behaviours in callEach().
void World::runHooks(FrameHook when) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].when == when) {
            auto fn = hooks_[i].fn;  // a hook may remove itself
            fn();
        }
}

void World::runStarts() {
    for (int pass = 0; pass < 16 && !startQueue_.empty(); ++pass) {
        std::vector<Handle<MonoBehaviour>> queue;
        // Swapped out, so behaviours enabled by a Start gather in the empty queue and start in the
        // next pass. After 16 passes the rest wait for the next call.
        queue.swap(startQueue_);
        for (auto& h : queue) {
            MonoBehaviour* mb = h.get();
            if (!mb) continue;
            // Cleared even if the start is skipped below; otherwise queueStart() would refuse the
            // behaviour when it is enabled again.
            mb->startQueued_ = false;
            // A behaviour disabled before its first frame starts when it is next enabled.
            if (mb->started_ || !mb->isActiveAndEnabled()) continue;
            // A duplicate that destroyed itself in Awake must not act once more in Start.
            if (mb->IsPendingDestroy() || mb->gameObject()->IsPendingDestroy()) continue;
            // Set before the call, so switching off and on inside Start does not queue a second
            // one.
            mb->started_ = true;
            mb->Start();
        }
    }
}

// One frame: time, pending scene load, starts, zero or more fixed steps, then input, updates,
// routines, rendering and GUI, and destruction last. No starts run after the fixed steps, so a
// behaviour first enabled in Update starts in the next frame and gets its own Update then.
void World::Frame(double realDelta) {
    Time::BeginFrame(realDelta);
    SceneManager::ProcessPendingLoad();
    runStarts();

    while (Time::NextFixedStep()) {
        Time::SetInFixedStep(true);
        // Repeated per step, so that what one fixed step creates has started before the next one
        // calls FixedUpdate.
        runStarts();
        runHooks(FrameHook::FixedStepBegin);
        callEach(0, &MonoBehaviour::FixedUpdate);
        runHooks(FrameHook::PhysicsStep);
        Routines().Resume(true);
        Time::SetInFixedStep(false);
    }

    runHooks(FrameHook::Input);
    callEach(1, &MonoBehaviour::Update);
    Invokes().RunDue();
    Routines().Resume(false);
    callEach(2, &MonoBehaviour::LateUpdate);
    runHooks(FrameHook::Render);
    runHooks(FrameHook::GuiBegin);
    callEach(3, &MonoBehaviour::OnGUI);
    runHooks(FrameHook::GuiEnd);

    if (!delayed_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<Object*> due;
        // Returning true removes an entry: its target is already gone, or it is due and has been
        // noted for destruction.
        std::erase_if(delayed_, [&](const Delayed& d) {
            if (!d.target) return true;
            if (d.due > now + Time::kDueTolerance) return false;
            due.push_back(d.target.get());
            return true;
        });
        // Without a delay this goes to the destroy queue, which the next step empties; due objects
        // die in this same frame.
        for (Object* o : due) Destroy(o);
    }
    processDestroys();
    runHooks(FrameHook::EndOfFrame);
}

void World::ApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = behaviours_[i];
        // Asks only for an awake behaviour on an active object, so disabled and not yet started
        // ones are told too.
        if (b->IsAwake() && b->gameObject()->activeInHierarchy()) b->OnApplicationPause(paused);
    }
}

void World::ApplicationQuit() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = behaviours_[i];
        if (b->IsAwake() && b->gameObject()->activeInHierarchy()) b->OnApplicationQuit();
    }
}

// Destroys the roots first so that OnDestroy runs, then clears the lists, which frees objects made
// by those callbacks without further calls. Frame hooks are not cleared here.
void World::Reset() {
    buildingScene_ = -1;
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform_->parent()) roots.push_back(go.get());
    if (!roots.empty()) destroyObjectsNow(roots);
    objects_.clear();
    behaviours_.clear();
    for (auto& list : callers_) list.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    delayed_.clear();
    Routines().StopAll();
    Invokes().Clear();
    SceneManager::Reset();
    Time::Reset();
}

// ---- handle field lookups ----

std::vector<Object*> detail::FieldTargetCandidates(const std::string& name) {
    std::vector<Object*> out;
    for (auto& go : World::Get().objects()) {
        if (go->name != name || go->IsPendingDestroy()) continue;
        out.push_back(go.get());
        for (auto& c : go->components()) out.push_back(c.get());
    }
    return out;
}

// The counterpart to the lookup above: a component goes by its object's name, and null or an
// ownerless component gives an empty string.
std::string detail::ObjectNameForField(const Object* o) {
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject() ? c->gameObject()->name : "";
    return o ? o->name : "";
}

}  // namespace engine
