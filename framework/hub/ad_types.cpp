#include "framework/hub/ad_types.h"

namespace framework {

bool IsAdNetwork(ADS value) { return value >= ADS::ENGINE && value <= ADS::APPLOVIN; }

std::string ToString(ADS value) {
    switch (value) {
        case ADS::HALVEX: return "HALVEX";
        case ADS::ENGINE: return "ENGINE";
        case ADS::ADMOB: return "ADMOB";
        case ADS::VUNGLE: return "VUNGLE";
        case ADS::IRONSOURCE: return "IRONSOURCE";
        case ADS::FACEBOOK: return "FACEBOOK";
        case ADS::APPLOVIN: return "APPLOVIN";
        case ADS::NONE: return "NONE";
        case ADS::LOADING: return "LOADING";
        case ADS::NEWREQUEST: return "NEWREQUEST";
    }
    return std::to_string(static_cast<int>(value));
}

std::string ToString(ADSHOWINGTYPE value) {
    switch (value) {
        case ADSHOWINGTYPE::NORMAL: return "NORMAL";
        case ADSHOWINGTYPE::ROTATIONAL: return "ROTATIONAL";
        case ADSHOWINGTYPE::BACKUP_ROTATIONAL: return "BACKUP_ROTATIONAL";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace framework
