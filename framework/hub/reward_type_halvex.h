#pragma once
// Why a rewarded video is shown; decides what its end grants.
#include <cstdint>
#include <string>

namespace framework {

enum class RewardType_Halvex : std::int32_t {
    Revive = 0,
    DoubleReward = 1,  // the level's coin reward once more
    Hammer = 2,
    videoRewardCoins = 3,
    Coins = 4,         // 1000 coins
    None = 5,          // the value after every grant
};

// "Coins", "DoubleReward", ...; the number for a value outside the table.
std::string ToString(RewardType_Halvex value);

}  // namespace framework
