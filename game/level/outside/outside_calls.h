#pragma once
// The driving level's calls into services that live outside it: the ads, the analytics design
// events, the background-sound manager, the screen fader and the loading screen's target. Each
// call logs "outside: <call>" and reaches its receiver when that receiver exists (the ads
// through the ad service, contract/ad_service.h; the hub's other operations and analytics by
// name; the sound manager and the fader through their instances); without one it does nothing
// else, so a level runs without those services.
#include <string>

namespace game::outside {

// Ads, through the ad service.
void RequestInterstitial();
void RequestRewardedVideoAd();
void ShowInterstialAd();
void ShowLevelFailedInterstitialAd();
// Any other operation of the service hub ("PluginManager"), by name (the menu's achievements, leaderboard, more games).
void CallHub(const std::string& op);

// A design event for the analytics back-end that takes the game's own events.
void SendAnalytics(const std::string& eventName);

// Background-sound manager: effect clips (0 horn, 1 brake, 2 crash) on the effects source, the
// effects source's stop, the music source's stop, the station-area ambience and the door sounds.
void PlaySoundEffect(int index);
void StopEffectsSource();
void StopMusic();
void PlayPlayAreaSound();
void StopPlayAreaSound();
void PlayDoorSound(bool open);

// Screen fader: fade in from black.
void FadeIn();

// The scene the loading screen opens next ("Menu" until set).
void SetLoadingTarget(const std::string& sceneName);
const std::string& LoadingTarget();

// Whether a sound manager is present (callers whose steps depend on it, such as the crash clip).
bool HasSoundManager();

}  // namespace game::outside
