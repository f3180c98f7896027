#pragma once
// The three buttons of a sign-in screen.
#include "engine/core/mono_behaviour.h"

namespace framework {

class LoginSceneCalls : public engine::MonoBehaviour {
    RR_COMPONENT(LoginSceneCalls, engine::MonoBehaviour)
public:
    void Guest();
    void Twitter();
    void Facebook();
};

}  // namespace framework
