#pragma once
// When and where the stand-ins answer. An answer waits its latency on the main thread's clock
// (unscaled run time, so a paused game still gets its ads answered and a headless run stays
// reproducible) and then runs either on the main thread, in the input phase of a frame, as an
// SDK that calls back through the engine would, or on the stand-ins' one worker thread, as an
// SDK with threads of its own would. Answers that become due together run in the order they
// were queued, on either side.
#include <cstddef>
#include <functional>
#include <thread>

namespace engine::sdk {

class AnswerQueue {
public:
    // Attaches the frame hook and starts the worker; once, however often it is called.
    static void Install();
    // Drops every pending answer, joins the worker and detaches the hook.
    static void Shutdown();

    // Queued from the main thread by the stand-ins (locked, should a callback queue more).
    static void After(double seconds, bool onWorker, std::function<void()> fn);
    static void Post(bool onWorker, std::function<void()> fn) { After(0, onWorker, std::move(fn)); }
    // Now: runs `fn` here (main thread) or hands it to the worker at once.
    static void Deliver(bool onWorker, std::function<void()> fn);
    // Runs the answers that are due now (the frame hook calls it).
    static void RunDue();
    // Answers still waiting for their time, or handed to the worker and not yet finished.
    static size_t pending();
    // Whether the worker has answers handed to it and not yet finished.
    static bool workerBusy();
    // Blocks until the worker has run everything handed to it (tests).
    static void WaitForWorker();
    static std::thread::id workerThreadId();
};

}  // namespace engine::sdk
