#pragma once
// Ad sources, slot states and showing strategies of the hub's two ad slots. Stored and sent as
// 32-bit integers, so the values never move.
#include <cstdint>
#include <string>

namespace framework {

enum class ADS : std::int32_t {
    HALVEX = 0,      // the maker's own house ad (start-up ad only)
    ENGINE = 1,      // the engine maker's ad network
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,        // slot idle: nothing loaded, nothing pending
    LOADING = 8,     // a request is pending at the network of the current index
    NEWREQUEST = 9,  // the last network failed and the walk moves on
};

enum class ADSHOWINGTYPE : std::int32_t { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

enum class ADTYPE : std::int32_t { BANNER = 0, INTERSTITIAL = 1 };

// True for the six networks that can hold a loaded ad (ENGINE .. APPLOVIN).
bool IsAdNetwork(ADS value);
// "VUNGLE", "NONE", ...; the number itself for a value outside the table.
std::string ToString(ADS value);
std::string ToString(ADSHOWINGTYPE value);

}  // namespace framework
