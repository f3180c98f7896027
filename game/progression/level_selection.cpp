#include "game/progression/level_selection.h"

namespace game {

RR_REGISTER(LevelSelection) {}

}  // namespace game
