#pragma once
// The stored keys that the game and the framework both read or write, one constant each. The
// strings are the store's own names (saved games and scenario files spell them so); code names
// a shared key only through these constants, so each string is written once.
namespace contract::keys {

// The player's coin balance. Only the Wallet (contract/wallet.h) writes it.
inline constexpr const char* TotalMoney = "TotalMoney";

// Framework-owned keys the game also knows of (so that no game key collides with them).
inline constexpr const char* LanguageIndex = "LanguageIndex";
inline constexpr const char* LoginAuthType = "login_page_authetication_type";
inline constexpr const char* PlayerName = "player_name";
inline constexpr const char* NotificationIds = "NotificationIds";
inline constexpr const char* LastDownloadTime = "last_download_time";
inline constexpr const char* PreviousPkg = "previous_pkg";
inline constexpr const char* CountIncreasedOnInstall = "CountIncreasedOnInstall";

}  // namespace contract::keys
