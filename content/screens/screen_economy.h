#pragma once
// The game's prices and rewards: what each level pays at three stars (from the level table) and
// what each train costs (from the train catalogue). Levels pay about 500 coins at the start
// rising to 3000 at level 15.
#include <vector>

namespace content::screens {

// Entry level - 1, from the level table (content/levels/levels.json).
const std::vector<int>& LevelRewards();
// Entry train - 1, from the train catalogue (content/trains/train_catalog.h).
std::vector<int> TrainPrices();

}  // namespace content::screens
