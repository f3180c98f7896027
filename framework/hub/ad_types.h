#pragma once
// Ad sources, slot states and showing strategies of the hub's two ad slots (ADS,
// ADSHOWINGTYPE, ADTYPE; defined with the configuration records that carry them).
#include <string>

#include "framework/services/server_config.h"

namespace framework {

// True for the six networks that can hold a loaded ad (ENGINE .. APPLOVIN).
bool IsAdNetwork(ADS value);
// "VUNGLE", "NONE", ...; the number itself for a value outside the table.
std::string ToString(ADS value);
std::string ToString(ADSHOWINGTYPE value);

}  // namespace framework
