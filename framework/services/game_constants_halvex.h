#pragma once
// The file path and store-key names the framework's services share.
#include <string>

#include "framework/services/framework_keys.h"

namespace framework {

class GameConstants_Halvex {
public:
    // The persistent data folder followed by "/GameData.dat".
    static const std::string& LocalGameDataPath();
    static constexpr const char* NOTIFICATION_IDS = keys::NOTIFICATION_IDS;
    static constexpr const char* INSTALLCOUNT_INCREASE = keys::INSTALLCOUNT_INCREASE;
    static constexpr const char* LANGUAGE_INDEX = keys::LANGUAGE_INDEX;
    static constexpr const char* MENUAD_DOWNLOADED = keys::MENUAD_DOWNLOADED;
    static constexpr const char* PreviousAdPkg = keys::PreviousAdPkg;
    // The server-time endpoint (a setting).
    static std::string DATE_TIME_URL();
};

}  // namespace framework
