/*
 * Gives each reward type the spelling of its enumerator; the switch has no default, so compilers
 * can warn about an unhandled new value, and an unknown 9 becomes "9".
 */
#include "framework/hub/reward_type_halvex.h"

namespace framework {

std::string ToString(RewardType_Halvex value) {
    switch (value) {
        case RewardType_Halvex::Revive: return "Revive";
        case RewardType_Halvex::DoubleReward: return "DoubleReward";
        case RewardType_Halvex::Hammer: return "Hammer";
        case RewardType_Halvex::videoRewardCoins: return "videoRewardCoins";
        case RewardType_Halvex::Coins: return "Coins";
        case RewardType_Halvex::None: return "None";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace framework
