#pragma once
// A level map controller; its back button reports "levelmanager:Back".
#include "game/progression/map_controller.h"

namespace game {

class levelmanager : public MapController {
    RR_COMPONENT(levelmanager, MapController)

protected:
    std::string BackEvent() const override { return "levelmanager:Back"; }
};

}  // namespace game
