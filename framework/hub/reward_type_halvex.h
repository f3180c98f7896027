#pragma once
// Why a rewarded video is shown; decides what its end grants. One enumeration for both sides:
// the game names the same placements through the ad service (contract/ad_service.h).
#include <string>

#include "contract/ad_service.h"

namespace framework {

using RewardType_Halvex = contract::AdPlacement;

// "Coins", "DoubleReward", ...; the number for a value outside the table.
std::string ToString(RewardType_Halvex value);

}  // namespace framework
