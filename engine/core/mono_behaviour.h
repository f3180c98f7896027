#pragma once
// The base of every game and framework behaviour.
#include <string>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/time/routine.h"

namespace engine {

class Collider;
struct Collision;

class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() = default;
    // A copy (Instantiate) starts fresh: not started, no routines, no scheduled calls.
    MonoBehaviour(const MonoBehaviour& other) : Behaviour(other) {}
    ~MonoBehaviour() override = default;

    using SelfClass = MonoBehaviour;
    static const ClassInfo& StaticClass();

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, delivered after each physics step.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Named calls on game time; they run even while this behaviour is disabled.
    void Invoke(const std::string& method, float seconds);
    void InvokeRepeating(const std::string& method, float first, float every);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Routines stop when the object is deactivated or destroyed (not when only disabled).
    Coroutine StartCoroutine(Routine&& routine);
    Coroutine StartCoroutine(const std::string& method);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    bool HasStarted() const { return started_; }

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    unsigned frameCalls_ = kCallsAll;  // from the class table when the world takes it in
};

}  // namespace engine
