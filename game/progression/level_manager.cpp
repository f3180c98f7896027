#include "game/progression/level_manager.h"

namespace game {

RR_REGISTER(levelmanager) {}

}  // namespace game
