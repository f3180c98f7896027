#include "content/screens/screen_economy.h"

namespace content::screens {

const std::vector<int>& LevelRewards() {
    static const std::vector<int> rewards = {500,  750,  1000, 1150, 1300, 1450, 1600, 1750,
                                             1900, 2050, 2250, 2450, 2650, 2800, 3000};
    return rewards;
}

const std::vector<int>& TrainPrices() {
    static const std::vector<int> prices = {0, 3000, 6000, 10000, 15000, 22000};
    return prices;
}

}  // namespace content::screens
