#include "content/screens/screen_economy.h"

#include "content/level/level_table.h"
#include "content/trains/train_catalog.h"

namespace content::screens {

const std::vector<int>& LevelRewards() {
    // The level table is the one source of what a level pays; read once per run.
    static const std::vector<int> rewards = [] {
        std::vector<int> out;
        for (const auto& level : content::LevelTable()) {
            if (level.level < 1) continue;
            if (out.size() < size_t(level.level)) out.resize(size_t(level.level), 0);
            out[size_t(level.level - 1)] = level.reward;
        }
        return out;
    }();
    return rewards;
}

std::vector<int> TrainPrices() {
    std::vector<int> prices;
    for (const TrainSpec& s : Trains()) prices.push_back(s.price);
    return prices;
}

}  // namespace content::screens
