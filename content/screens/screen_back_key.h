#pragma once
// The back key (Escape) of a screen: sends `operation` to `target` when pressed.
#include <string>

#include "engine/core/mono_behaviour.h"

namespace content::screens {

class ScreenBackKey : public engine::MonoBehaviour {
    RR_COMPONENT(ScreenBackKey, engine::MonoBehaviour)
public:
    engine::Handle<engine::GameObject> target;
    std::string operation;
    void Update() override;
};

}  // namespace content::screens
