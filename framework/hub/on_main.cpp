/*
 * Keeps the main thread's id. Before NoteMainThread has run, the stored id matches no running
 * thread, so OnMain queues its work instead of running it.
 */
#include "framework/hub/on_main.h"

#include <atomic>
#include <thread>

#include "framework/hub/main_thread.h"

namespace framework {
namespace {
std::atomic<std::thread::id> mainThreadId{};
}

void NoteMainThread() { mainThreadId.store(std::this_thread::get_id()); }

bool OnMainThread() { return std::this_thread::get_id() == mainThreadId.load(); }

void OnMain(std::function<void()> fn) {
    if (!fn) return;
    if (OnMainThread()) {
        fn();
        return;
    }
    MainThread::Call(Func(std::move(fn)));
}

}  // namespace framework
