#pragma once
// The dispatcher that moves work from other threads (SDK callbacks, web completions) onto the
// main thread. Any thread may queue; a routine on the main thread runs the queues about every
// 0.01 s, parameter calls first, each queue in order. All state is static: one per process.
#include <any>
#include <functional>
#include <list>
#include <mutex>

#include "engine/core/mono_behaviour.h"

namespace framework {

using Function = std::function<void(std::any)>;
using Func = std::function<void()>;

struct CallInfo {
    Function func;
    std::any parameter;
    void Execute() const;
};

class MainThread : public engine::MonoBehaviour {
    RR_COMPONENT(MainThread, engine::MonoBehaviour)
public:
    static inline std::list<CallInfo> calls;
    static inline std::list<Func> functions;
    static inline std::mutex callsLock;
    static inline std::mutex functionsLock;

    static void Call(Function func, std::any parameter);
    static void Call(Func func);

    void Start() override;
    engine::Routine Executer();

    // Queued calls waiting now (both queues), read under the locks.
    static std::size_t Pending();
    // One drain of both queues; a call that throws is logged and removed, so the rest still run.
    static void RunPass();
};

}  // namespace framework
