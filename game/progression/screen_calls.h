#pragma once
// The result screens', map's and showroom's calls into the service hub, the analytics back-end
// and the platform's link opener. Each hub call logs "hub: <call>" first. Ads go through the ad
// service (contract/ad_service.h); the leaderboard, achievements and sharing are named messages
// to the object "PluginManager". Without a hub nothing else happens, so the screens run before
// the hub exists.
#include <functional>
#include <string>

#include "contract/ad_service.h"

namespace game::screens {

// Share targets as the hub counts them.
inline constexpr int kShareFacebook = 0;
inline constexpr int kShareCommon = 4;

void ShowLevelCompletedInterstitialAd();
void ShowLevelFailedInterstitialAd();
// `onDone` runs when the video was watched to the end, after the framework's own grant.
void ShowRewardedVideoAd(contract::AdPlacement placement, std::function<void()> onDone = nullptr);
// One message carries both values: "<id>,<score>".
void PushScoreToLeaderboard(const std::string& id, int score);
void UnlockAchievment(const std::string& id);
void NativeShare(int target);

void Analytics(const std::string& eventName);

// Settings of the game (overridable with --set): leaderboard, achievements, store links.
std::string LeaderBoardSetting();
std::string AchievementSetting(int index);  // 0 to 4
std::string StoreDetailsLink();    // "market://details?id=" + the app's package id
std::string PublisherSearchLink(); // "market://search?q=pub:" + the publisher name
void OpenLink(const std::string& uri);

}  // namespace game::screens
