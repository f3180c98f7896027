#pragma once
// Store keys the framework's services share with the game, under the framework's own names; the
// strings live once, in contract/store_keys.h.
#include "contract/store_keys.h"

namespace framework::keys {

inline constexpr const char* NOTIFICATION_IDS = contract::keys::NotificationIds;
inline constexpr const char* INSTALLCOUNT_INCREASE = contract::keys::CountIncreasedOnInstall;
inline constexpr const char* LANGUAGE_INDEX = contract::keys::LanguageIndex;
inline constexpr const char* MENUAD_DOWNLOADED = contract::keys::LastDownloadTime;
inline constexpr const char* PreviousAdPkg = contract::keys::PreviousPkg;
// The remembered social sign-in (a LoginType value) and the signed-in player's name.
inline constexpr const char* LOGIN_TYPE = contract::keys::LoginAuthType;
inline constexpr const char* PLAYER_NAME = contract::keys::PlayerName;

}  // namespace framework::keys
