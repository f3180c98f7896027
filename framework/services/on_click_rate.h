#pragma once
// One star of the rating pop-up; its object's name ("0" to "4") is its position.
#include "engine/core/mono_behaviour.h"
#include "engine/ui/button.h"

namespace framework {

class OnClickRate : public engine::MonoBehaviour {
    RR_COMPONENT(OnClickRate, engine::MonoBehaviour)
public:
    engine::Handle<engine::Button> button;

    void Start() override;
    void Pressed();
};

}  // namespace framework
