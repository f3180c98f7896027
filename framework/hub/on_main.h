#pragma once
// The hop from an SDK's callback thread onto the main thread, for every framework service that
// an outside SDK answers: a component reference the callback may carry on any thread, and a
// call that runs on the main thread (at once when already there, else through MainThread).
#include <functional>
#include <memory>

#include "engine/core/object.h"

namespace framework {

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

// Remembers the calling thread as the main thread (the hub and the services call it when they
// wake).
void NoteMainThread();
// Whether the caller is on the thread NoteMainThread remembered.
bool OnMainThread();
// Runs `fn` now when called on the main thread, otherwise queues it on MainThread.
void OnMain(std::function<void()> fn);

}  // namespace framework
