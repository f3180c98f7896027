#include "game/progression/level_complete.h"

#include <algorithm>

#include "contract/wallet.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/int_array_prefs.h"
#include "engine/storage/player_prefs.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/progress_keys.h"
#include "game/progression/screen_calls.h"

namespace game {

RR_REGISTER(LevelComplete) {
    r.Field("Stars", &LevelComplete::Stars);
    r.Field("starsCollected", &LevelComplete::starsCollected);
    r.Field("curLevel", &LevelComplete::curLevel);
    r.Field("XP", &LevelComplete::XP);
    r.Field("XPText", &LevelComplete::XPText);
    r.Field("RewardText", &LevelComplete::RewardText);
    r.Field("btnclkz", &LevelComplete::btnclkz);
    r.Field("AllButtons", &LevelComplete::AllButtons);
    r.Field("StarsArray", &LevelComplete::StarsArray);
    r.Field("LevelsUnlocked", &LevelComplete::LevelsUnlocked);
    r.Field("Money", &LevelComplete::Money);
    r.Field("FreeGift", &LevelComplete::FreeGift);
    r.Field("RatePanel", &LevelComplete::RatePanel);
    r.Field("RateChild", &LevelComplete::RateChild);
    r.Field("RateBtn", &LevelComplete::RateBtn);
    r.Op("AddCoins", &LevelComplete::AddCoins);
    r.Op("AddCoins1", &LevelComplete::AddCoins1);
    r.Op("Freecoins", &LevelComplete::Freecoins);
    r.Op("CloseFreeGift", &LevelComplete::CloseFreeGift);
    r.Op("GoHome", &LevelComplete::GoHome);
    r.Op("NextLevel", &LevelComplete::NextLevel);
    r.Op("Replay", &LevelComplete::Replay);
    r.Op("CloseRate", &LevelComplete::CloseRate);
    r.Op("Rate", &LevelComplete::Rate);
    r.Op("mGames", &LevelComplete::mGames);
    r.Op("Share", &LevelComplete::Share);
    r.Op("fbShare", &LevelComplete::fbShare);
    r.Op("WatchVideo", &LevelComplete::WatchVideo);
}

namespace {

using engine::PlayerPrefs;

void PopIn(engine::GameObject* go, float fromX, engine::Ease ease) {
    if (!go) return;
    const glm::vec3 own = go->transform()->localScale();
    engine::Tweens::ScaleFrom(go, {fromX, own.y, own.z}, {.time = 1, .ease = ease});
}

}  // namespace

int LevelComplete::ScaledReward(int reward, int stars) {
    if (stars >= 3) return reward;
    const float factor = stars == 2 ? 0.75f : stars == 1 ? 0.5f : 0.33333334f;
    return static_cast<int>(static_cast<float>(reward) * factor);
}

int LevelComplete::CurrentReward() const {
    if (curLevel < 1 || curLevel > static_cast<int>(Money.size())) return 0;
    return Money[static_cast<size_t>(curLevel - 1)];
}

void LevelComplete::Start() {
    Inst = this;
    if (LeaderBoardID.empty()) LeaderBoardID = screens::LeaderBoardSetting();
    // A stored value below 1 is a save no level could be played from: it counts as level 1 open.
    LevelsUnlocked = std::max(1, PlayerPrefs::GetInt(keys::LevelsUnlocked));
    EngineController* result = EngineController::instance.get();
    if (result) {
        starsCollected = result->LevelStars;
        XP = result->TotalXP;
        curLevel = result->CurLevel;
    }
    engine::Debug::Log("CL: " + std::to_string(curLevel) + " UL: " + std::to_string(LevelsUnlocked));

    int reward = 0;
    if (!result) {
        engine::Debug::LogError("LevelComplete: no level result to pay");
    } else if (curLevel < 1 || curLevel > static_cast<int>(Money.size())) {
        engine::Debug::LogError("LevelComplete: no reward for level " + std::to_string(curLevel) +
                                " (not in the level table); its stars and the unlocked level are left as they are");
    } else {
        int& entry = Money[static_cast<size_t>(curLevel - 1)];
        entry = ScaledReward(entry, starsCollected);
        reward = entry;
    }

    if (result) {
        const int balance = contract::Wallet::Add(reward);
        screens::PushScoreToLeaderboard(LeaderBoardID, reward);

        StarsArray = progress::Stars();
        // A store without the map's array (or a short one) is widened, never read past its end. A
        // level outside the table (logged above) records nothing: the array grows only to a level
        // that exists, never to whatever number a result holds.
        const bool inTable = curLevel >= 1 && curLevel <= static_cast<int>(Money.size());
        if (inTable) {
            const size_t need = std::max<size_t>(keys::kStarSlots, static_cast<size_t>(curLevel));
            if (StarsArray.size() < need) StarsArray.resize(need, 0);
            int& best = StarsArray[static_cast<size_t>(curLevel - 1)];
            if (starsCollected > best) best = starsCollected;
        }
        engine::PlayerPrefsX::SetIntArray(keys::StarsSaved, StarsArray);

        if (inTable && curLevel == LevelsUnlocked) {
            engine::Debug::Log("Increase Level");
            PlayerPrefs::SetInt(keys::LevelsUnlocked, curLevel + 1);
        }

        for (int i = 0; i < 5; ++i)
            if (balance > kAchievementAbove[i]) screens::UnlockAchievment(screens::AchievementSetting(i));
    }

    StartCoroutine(ShowStars(starsCollected));
    if (XPText) XPText->text = ": " + std::to_string(XP);
    if (RewardText) RewardText->text = ": " + std::to_string(reward);
    for (auto& b : AllButtons) PopIn(b.get(), 0.4f, engine::Ease::OutElastic);
    screens::ShowLevelCompletedInterstitialAd();
    screens::Analytics("LevelComplete");
}

engine::Routine LevelComplete::ShowStars(int stars) {
    co_await engine::WaitForSeconds(0.5f);
    const int shown = std::min(stars, static_cast<int>(Stars.size()));
    for (int i = 0; i < shown; ++i) {
        if (engine::GameObject* star = Stars[static_cast<size_t>(i)].get()) {
            star->SetActive(true);
            const glm::vec3 own = star->transform()->localScale();
            engine::Tweens::ScaleFrom(star, {1.5f, own.y, own.z}, {.time = 0.2f, .ease = engine::Ease::OutQuad});
        }
        co_await engine::WaitForSeconds(0.3f);
    }
}

void LevelComplete::Click() {
    if (btnclkz) btnclkz->Play();
}

void LevelComplete::AddCoins() {
    // The framework hands the watched video back here; the screen may have closed by then.
    screens::ShowRewardedVideoAd(contract::AdPlacement::DoubleReward, [screen = engine::Handle<LevelComplete>(this)] {
        if (LevelComplete* s = screen.get()) s->AddCoins1();
        else engine::Debug::LogError("DoubleReward finished after the level-complete screen closed");
    });
    screens::Analytics("LevelComplete:DoubleCoins");
}

void LevelComplete::AddCoins1() { contract::Wallet::Add(CurrentReward()); }

void LevelComplete::Freecoins() { screens::ShowRewardedVideoAd(contract::AdPlacement::Coins); }

void LevelComplete::CloseFreeGift() {
    Click();
    // One press pays once: the panel is gone after it.
    if (FreeGift && !FreeGift->activeSelf()) return;
    contract::Wallet::Add(500);
    if (FreeGift) FreeGift->SetActive(false);
}

void LevelComplete::GoHome() {
    Click();
    engine::SceneManager::LoadScene("Menu");
    screens::Analytics("LevelComplete:Home");
}

void LevelComplete::NextLevel() {
    Click();
    if (LevelsUnlocked != 10 || PlayerPrefs::HasKey(keys::Rate)) {
        engine::SceneManager::LoadScene("TrainSelection");
    } else {
        PlayerPrefs::SetInt(keys::Rate, 1);
        if (RatePanel) RatePanel->SetActive(true);
        PopIn(RateBtn.get(), 0.2f, engine::Ease::OutElastic);
        if (RateChild) engine::Tweens::PunchRotation(RateChild.get(), {0, 0, 3}, {.time = 1.1f, .ease = engine::Ease::InOutElastic});
    }
    screens::Analytics("LevelComplete:Next");
}

void LevelComplete::Replay() {
    Click();
    outside::SetLoadingTarget("Level" + std::to_string(std::max(curLevel, 1)));
    engine::SceneManager::LoadScene("Loading");
    screens::Analytics("LevelComplete:Replay");
}

void LevelComplete::CloseRate() {
    Click();
    if (RatePanel) RatePanel->SetActive(false);
    engine::SceneManager::LoadScene("TrainSelection");
}

void LevelComplete::Rate() {
    Click();
    if (RatePanel) RatePanel->SetActive(false);
    screens::OpenLink(screens::StoreDetailsLink());
}

void LevelComplete::mGames() {
    Click();
    screens::OpenLink(screens::PublisherSearchLink());
}

void LevelComplete::Share() {
    screens::NativeShare(screens::kShareCommon);
    engine::Debug::Log("Share");
}

void LevelComplete::fbShare() {
    screens::NativeShare(screens::kShareFacebook);
    engine::Debug::Log("Share");
}

void LevelComplete::WatchVideo() { engine::Debug::Log("WatchVideo"); }

}  // namespace game
