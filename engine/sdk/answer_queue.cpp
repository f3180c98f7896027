#include "engine/sdk/answer_queue.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/time.h"

namespace engine::sdk {
namespace {
struct Timed {
    double due;
    long seq;
    bool onWorker;
    std::function<void()> fn;
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is being run
    bool stop = false;
    std::thread thread;

    // Also at exit, should nobody have shut the queue down.
    ~Worker() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            jobs.clear();
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (jobs.empty()) break;  // stopping, nothing left
            auto job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
        idle.notify_all();
    }
};

struct AnswerQueueState {
    std::mutex timedMutex;  // a misbehaving caller may queue from a callback thread
    std::vector<Timed> timed;
    long seq = 0;
    int hook = 0;
    std::unique_ptr<Worker> worker;
};
AnswerQueueState& answerQueueState() {
    static AnswerQueueState s;
    return s;
}
}  // namespace

void AnswerQueue::Install() {
    AnswerQueueState& s = answerQueueState();
    if (!s.hook) s.hook = World::Get().AddHook(FrameHook::Input, [] { AnswerQueue::RunDue(); });
    if (!s.worker) {
        s.worker = std::make_unique<Worker>();
        Worker* w = s.worker.get();
        w->thread = std::thread([w] { w->loop(); });
    }
}

void AnswerQueue::Shutdown() {
    AnswerQueueState& s = answerQueueState();
    {
        std::lock_guard lock(s.timedMutex);
        s.timed.clear();
    }
    if (s.hook) World::Get().RemoveHook(s.hook);
    s.hook = 0;
    s.worker.reset();
}

void AnswerQueue::After(double seconds, bool onWorker, std::function<void()> fn) {
    AnswerQueueState& s = answerQueueState();
    if (!s.hook || !s.worker) Install();
    std::lock_guard lock(s.timedMutex);
    s.timed.push_back({Time::realtimeSinceStartupAsDouble() + std::max(0.0, seconds), s.seq++, onWorker, std::move(fn)});
}

namespace {
void toWorker(AnswerQueueState& s, std::function<void()> fn) {
    {
        std::lock_guard lock(s.worker->mutex);
        s.worker->jobs.push_back(std::move(fn));
    }
    s.worker->wake.notify_one();
}
}  // namespace

void AnswerQueue::Deliver(bool onWorker, std::function<void()> fn) {
    AnswerQueueState& s = answerQueueState();
    if (onWorker && !s.worker) Install();
    if (onWorker) toWorker(s, std::move(fn));
    else fn();
}

void AnswerQueue::RunDue() {
    AnswerQueueState& s = answerQueueState();
    const double now = Time::realtimeSinceStartupAsDouble() + Time::kDueTolerance;
    std::vector<Timed> due;
    {
        std::lock_guard lock(s.timedMutex);
        for (auto it = s.timed.begin(); it != s.timed.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = s.timed.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Timed& t : due) {
        if (t.onWorker && s.worker) {
            toWorker(s, std::move(t.fn));
        } else {
            t.fn();  // may queue more answers; they wait for the next frame at the earliest
        }
    }
}

size_t AnswerQueue::pending() {
    AnswerQueueState& s = answerQueueState();
    size_t n;
    {
        std::lock_guard lock(s.timedMutex);
        n = s.timed.size();
    }
    if (s.worker) {
        std::lock_guard lock(s.worker->mutex);
        n += s.worker->jobs.size() + (s.worker->running ? 1 : 0);
    }
    return n;
}

bool AnswerQueue::workerBusy() {
    AnswerQueueState& s = answerQueueState();
    if (!s.worker) return false;
    std::lock_guard lock(s.worker->mutex);
    return !s.worker->jobs.empty() || s.worker->running;
}

void AnswerQueue::WaitForWorker() {
    AnswerQueueState& s = answerQueueState();
    if (!s.worker) return;
    std::unique_lock lock(s.worker->mutex);
    s.worker->idle.wait(lock, [&] { return s.worker->jobs.empty() && !s.worker->running; });
}

std::thread::id AnswerQueue::workerThreadId() {
    AnswerQueueState& s = answerQueueState();
    return s.worker ? s.worker->thread.get_id() : std::thread::id{};
}

}  // namespace engine::sdk
