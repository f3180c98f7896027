#pragma once
// What the ad adapters share: the hub's configuration, SDK ids from the settings, and the hop
// from an SDK's callback thread onto the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace framework {

struct BaseData;
struct CommonData;

namespace ads {

// The loaded remote configuration, or null (offline start, not yet loaded).
const BaseData* Config();
const CommonData* Common();

// Fills `field` from the setting "ads.<component>.<name>" when the scene left it empty.
void FillFromSettings(std::string& field, const std::string& component, const std::string& name);
void FillFromSettings(bool& field, const std::string& component, const std::string& name);

// A component reference that SDK callbacks may copy on any thread (an engine handle is for
// the main thread only); get() is for the main thread and answers null once it is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    explicit Weak(T* t) : life_(t ? t->life() : nullptr), ptr_(t) {}
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }

private:
    std::shared_ptr<engine::detail::Life> life_;
    T* ptr_ = nullptr;
};

// Remembers the calling thread as the main thread (components call it when they wake).
void NoteMainThread();
// Runs `fn` now when called on the main thread, otherwise queues it on MainThread.
void OnMain(std::function<void()> fn);

// The active scene's build index (0 the start-up scene, 1 "BaseScene").
int ActiveBuildIndex();
// Whether the active scene is "BaseScene" (kBaseScene of the hub).
bool InBaseScene();
// Asks the framework's data file to load (the saved data every way into the game needs).
void LoadFrameworkData();

}  // namespace ads
}  // namespace framework
