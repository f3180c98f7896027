#pragma once
// Every key the game keeps in the store, one constant each, and the few shared rules on them
// that several screens must agree on. Components read a key when they need it and write it at
// once; nothing here caches a value.
#include <string>
#include <vector>

#include "contract/store_keys.h"

namespace game::keys {

// Progress (the coin balance is the framework's too: read and written through contract::Wallet)
inline constexpr const char* LevelsUnlocked = "LevelsUnlocked";
inline constexpr const char* StarsSaved = "StarsSaved";
inline constexpr const char* SelTrain = "SelTrain";
inline constexpr const char* TrainStatusPrefix = "TrainStatus";
inline constexpr const char* Rate = "Rate";
inline constexpr const char* CheckGplusForFirst = "CheckGplusForFirst";
// The sound switch: 1 while the player has the sound off (absent: on).
inline constexpr const char* Mute = "Mute";

// Tutorials
inline constexpr const char* SwipeHelpPopUp = "SwipeHelpPopUp";
inline constexpr const char* BreakHelpPopUp = "BreakHelpPopUp";
inline constexpr const char* CameraHelpPopUp = "CameraHelpPopUp";
inline constexpr const char* TurnHelpPopUp = "TurnHelpPopUp";
inline constexpr const char* Combo1HelpPopUp = "Combo1HelpPopUp";
inline constexpr const char* Combo2HelpPopUp = "Combo2HelpPopUp";
inline constexpr const char* HornXPHelpPopUp = "HornXPHelpPopUp";
inline constexpr const char* SignalHelpPopUp = "SignalHelpPopUp";
inline constexpr const char* DoorHelpPopUp = "DoorHelpPopUp";
inline constexpr const char* AccelPopUpShown = "AccelPopUpShown";

// Driving level
inline constexpr const char* CanMoveAiTrain = "CanMoveAiTrain";
inline constexpr const char* LevelFailCondition = "LevelFailCondition";

// Daily bonus (the seven-day bonus over the menu)
inline constexpr const char* TotalDays = "TotalDays";
inline constexpr const char* DifferentDate = "DifferentDate";
inline constexpr const char* Previousvalue = "Previousvalue";
inline constexpr const char* CurrentDayCount = "CurrentDayCount";
inline constexpr const char* CallTheDailyBonus = "CallTheDailyBonus";
inline constexpr const char* TempForMonth = "TempForMonth";
inline constexpr const char* MonthNumber = "MonthNumber";
inline constexpr const char* ValueToAdd = "ValueToAdd";
inline constexpr const char* CanSpin = "CanSpin";
inline constexpr const char* NoOfTimesSpin = "NoOfTimesSpin";
inline constexpr const char* CanPlayDailyChallenge = "CanPlayDailyChallenge";
// Device day number (days since 1970, local) of the last menu start: lets the day-of-month
// arithmetic above carry a streak across the end of a month or a year.
inline constexpr const char* DailyBonusLastDay = "DailyBonusLastDay";

// Daily reward calendar (shares "TotalDays" with the daily bonus, with another meaning)
inline constexpr const char* PlayDate = "PlayDate";
inline constexpr const char* RewardClaimed = "RewardClaimed";
inline constexpr const char* Dailyy7 = "Dailyy7";
inline constexpr const char* Time1 = "Time1";
inline constexpr const char* PlayDate1 = "PlayDate1";
inline constexpr const char* totalcoins = "totalcoins";
inline constexpr const char* Chalenge = "Chalenge";

// Framework-owned, listed so no game key collides with them
using contract::keys::CountIncreasedOnInstall;
using contract::keys::LanguageIndex;
using contract::keys::LastDownloadTime;
using contract::keys::LoginAuthType;
using contract::keys::NotificationIds;
using contract::keys::PlayerName;
using contract::keys::PreviousPkg;

inline constexpr int kStarSlots = 50;

// "TrainStatus1", "TrainStatus2", ... (one per train of contract::TrainTable).
std::string TrainStatus(int train);

}  // namespace game::keys

namespace game::progress {

// Coins are granted and spent through contract::Wallet.

// Best stars of level N (entry N - 1); 0 for a level outside the stored array.
int StarsOf(int level);
// The stored array, or an empty one.
std::vector<int> Stars();
// The level map's first visit: "LevelsUnlocked" 1 when absent, 50 zeros when "StarsSaved" is empty.
void EnsureMapDefaults();
// Train selection's first visit: "TrainStatus1" = 1, "SelTrain" 1 when absent.
void EnsureShowroomDefaults();

bool TrainOwned(int train);
// Buys train t only when the balance is strictly greater than its price (the Wallet pays);
// true when bought.
bool BuyTrain(int train, int price);
// Writes "SelTrain" only for an owned train; true when written.
bool ChooseTrain(int train);

}  // namespace game::progress
