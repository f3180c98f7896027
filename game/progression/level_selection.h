#pragma once
// A level map controller; its back button reports "LevelSelection:Back".
#include "game/progression/map_controller.h"

namespace game {

class LevelSelection : public MapController {
    RR_COMPONENT(LevelSelection, MapController)

protected:
    std::string BackEvent() const override { return "LevelSelection:Back"; }
};

}  // namespace game
