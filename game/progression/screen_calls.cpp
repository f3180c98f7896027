#include "game/progression/screen_calls.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "game/level/outside/outside_calls.h"

namespace game::screens {

namespace {

void ToHub(const std::string& op, const engine::Arg& arg = {}) {
    engine::Debug::Log("hub: " + op);
    if (engine::GameObject* hub = engine::GameObject::Find("PluginManager")) hub->SendMessage(op, arg);
}

}  // namespace

void ShowLevelCompletedInterstitialAd() {
    engine::Debug::Log("hub: ShowLevelCompletedInterstitialAd");
    contract::AdService::Get().ShowInterstitial(contract::AdMoment::LevelCompleted);
}
void ShowLevelFailedInterstitialAd() {
    engine::Debug::Log("hub: ShowLevelFailedInterstitialAd");
    contract::AdService::Get().ShowInterstitial(contract::AdMoment::LevelFailed);
}
void ShowRewardedVideoAd(contract::AdPlacement placement, std::function<void()> onDone) {
    engine::Debug::Log("hub: ShowRewardedVideoAd " + std::to_string(static_cast<int>(placement)));
    contract::AdService::Get().ShowRewarded(placement, std::move(onDone));
}
void PushScoreToLeaderboard(const std::string& id, int score) {
    ToHub("PushScoreToLeaderboard", id + "," + std::to_string(score));
}
void UnlockAchievment(const std::string& id) { ToHub("UnlockAchievment", id); }
void NativeShare(int target) { ToHub("NativeShare", target); }

void Analytics(const std::string& eventName) { outside::SendAnalytics(eventName); }

std::string LeaderBoardSetting() { return engine::Settings::GetString("game.leaderboardId", "railrun_top_rewards"); }

std::string AchievementSetting(int index) {
    return engine::Settings::GetString("game.achievement" + std::to_string(index + 1),
                                       "railrun_achievement_" + std::to_string(index + 1));
}

std::string StoreDetailsLink() { return "market://details?id=" + engine::Application::identifier(); }

// The name is a setting with blanks in it; the link carries it percent-encoded.
std::string PublisherSearchLink() {
    static const char* hex = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : engine::Settings::GetString("game.publisher", "Rail Run Studio")) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            name += char(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    return "market://search?q=pub:" + name;
}

void OpenLink(const std::string& uri) { engine::Application::OpenURL(uri); }

}  // namespace game::screens
