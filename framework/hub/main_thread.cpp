#include "framework/hub/main_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace framework {

RR_REGISTER(MainThread) {}

void CallInfo::Execute() const {
    if (func) func(parameter);
}

void MainThread::Call(Function func, std::any parameter) {
    std::lock_guard<std::mutex> lock(callsLock);
    calls.push_back(CallInfo{std::move(func), std::move(parameter)});
}

void MainThread::Call(Func func) {
    std::lock_guard<std::mutex> lock(functionsLock);
    functions.push_back(std::move(func));
}

void MainThread::Start() {
    {
        std::lock_guard<std::mutex> lock(callsLock);
        calls.clear();
    }
    {
        std::lock_guard<std::mutex> lock(functionsLock);
        functions.clear();
    }
    StartCoroutine(Executer());
}

std::size_t MainThread::Pending() {
    std::size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(callsLock);
        n += calls.size();
    }
    std::lock_guard<std::mutex> lock(functionsLock);
    return n + functions.size();
}

namespace {

// Runs the first entry of `queue` outside the lock, then removes it. Producers only append, so
// the entry just run is still the first. A call that throws is logged and removed like any
// other, so one faulty call never stalls the queue behind it.
template <class Q, class Run>
void Drain(Q& queue, std::mutex& lock, const char* what, Run run) {
    for (;;) {
        typename Q::value_type entry;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (queue.empty()) return;
            entry = queue.front();
        }
        try {
            run(entry);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("MainThread: a queued ") + what + " failed: " + e.what());
        } catch (...) {
            engine::Debug::LogError(std::string("MainThread: a queued ") + what + " failed");
        }
        std::lock_guard<std::mutex> guard(lock);
        queue.pop_front();
    }
}

}  // namespace

void MainThread::RunPass() {
    Drain(calls, callsLock, "call", [](const CallInfo& c) { c.Execute(); });
    Drain(functions, functionsLock, "function", [](const Func& f) {
        if (f) f();
    });
}

engine::Routine MainThread::Executer() {
    // Real time, so queued work (a reward that restores a stopped time scale) still runs while
    // the game is paused at time scale 0.
    co_await engine::WaitForSecondsRealtime(0.01f);
    for (;;) {
        RunPass();
        co_await engine::WaitForSecondsRealtime(0.01f);
    }
}

}  // namespace framework
