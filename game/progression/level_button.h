#pragma once
// A level marker on the map: a signal with the level's number, green when unlocked (with the
// best stars), red when locked, and a flare on the newest level. The map controller fills
// LevelNum, unLocked and starsGot when it wakes; the marker shows them when it starts.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/render/components.h"

namespace game {

class LevelButton : public engine::MonoBehaviour {
    RR_COMPONENT(LevelButton, engine::MonoBehaviour)
public:
    int LevelNum = 0;
    int starsGot = 0;
    bool unLocked = false;
    std::vector<engine::Handle<engine::GameObject>> StarImages;
    engine::Handle<engine::GameObject> GreenSignal;
    engine::Handle<engine::GameObject> RedLight;
    engine::Handle<engine::GameObject> FlareEffect;
    engine::Handle<engine::TextMesh> LevelText;
    engine::Handle<engine::TextMesh> LevelText2;

    void Start() override;
};

}  // namespace game
