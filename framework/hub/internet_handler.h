#pragma once
// Decides once, at start-up, whether the network can be used: one GET of the probe address
// (setting "hub.probeUrl", else "endpoints.probe") that must end without a transport error
// within timeOut seconds.
#include <functional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class InternetHandler : public engine::MonoBehaviour {
    RR_COMPONENT(InternetHandler, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<InternetHandler> Instance;
    float timeOut = 10.0f;
    float timer = 0;
    bool failed = false;

    void Awake() override;
    // Calls `action` exactly once with the answer.
    engine::Routine CheckInternetConnection(std::function<void(bool)> action);
};

}  // namespace framework
