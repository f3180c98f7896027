#pragma once
// Store keys the framework's services share with the game. The game keeps the same strings in
// its own key list; the framework cannot include the game, so it declares them here.
namespace framework::keys {

inline constexpr const char* NOTIFICATION_IDS = "NotificationIds";
inline constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
inline constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
inline constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
inline constexpr const char* PreviousAdPkg = "previous_pkg";
// The remembered social sign-in (a LoginType value) and the signed-in player's name.
inline constexpr const char* LOGIN_TYPE = "login_page_authetication_type";
inline constexpr const char* PLAYER_NAME = "player_name";

}  // namespace framework::keys
