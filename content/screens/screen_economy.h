#pragma once
// The game's prices and rewards in one table: what each level pays at three stars and what each
// train costs. Levels pay about 500 coins at the start rising to 3000 at level 15; the trains
// after the first cost so much that filling the shed takes many levels and replays.
#include <vector>

namespace content::screens {

// Entry level - 1, from the level table (content/levels/levels.json).
const std::vector<int>& LevelRewards();
// Entry train - 1; train 1 is owned from the start.
const std::vector<int>& TrainPrices();

}  // namespace content::screens
