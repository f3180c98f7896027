#include "game/progression/level_fail.h"

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/review/run_review.h"
#include "game/level/outside/outside_calls.h"
#include "game/localization/ui_text_observer.h"
#include "game/progression/local_text.h"
#include "game/progression/screen_calls.h"

namespace game {

RR_REGISTER(LevelFail) {
    r.Field("msg", &LevelFail::msg);
    r.Field("msg2", &LevelFail::msg2);
    r.Field("AllMsgs", &LevelFail::AllMsgs);
    r.Field("msgs2", &LevelFail::msgs2);
    r.Field("AllButtons", &LevelFail::AllButtons);
    r.Field("clickz", &LevelFail::clickz);
    r.Op("GoHome", &LevelFail::GoHome);
    r.Op("Retry", &LevelFail::Retry);
    r.Op("mGames", &LevelFail::mGames);
    r.Op("MoreGames", &LevelFail::MoreGames);
    r.Op("Freecoins", &LevelFail::Freecoins);
}

const std::vector<std::string>& LevelFail::DefaultMessages() {
    static const std::vector<std::string> texts = {"Time Over!", "Train Crashed!", "Wrong Station!"};
    return texts;
}

const std::vector<std::string>& LevelFail::DefaultHints() {
    static const std::vector<std::string> texts = {
        "Reach the last station before the clock runs out.",
        "Stop at red signals and watch for traffic and barricades.",
        "Set the points for your route and stop only at your own stations.",
    };
    return texts;
}

namespace {

// The failure's entry of a list, in the chosen language (the key is the prefix and the failure's
// number); an unknown failure or a short list leaves the text as it is. A text that follows the
// language is turned to the failure's key, so a language switch keeps the right failure.
void ShowEntry(engine::Text* text, const std::vector<std::string>& list, int index, const std::string& keyPrefix) {
    if (!text) return;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Debug::LogError("LevelFail: no text for failure " + std::to_string(index));
        return;
    }
    const std::string key = keyPrefix + std::to_string(index);
    if (auto* follower = text->gameObject()->GetComponent<UITextObserver>()) follower->key = key;
    text->text = LocalText(key, list[static_cast<size_t>(index)]);
}

int FailedLevel() {
    const EngineController* result = EngineController::instance.get();
    return result && result->CurLevel >= 1 ? result->CurLevel : 1;
}

}  // namespace

void LevelFail::Start() {
    for (auto& b : AllButtons) {
        if (engine::GameObject* go = b.get()) {
            const glm::vec3 own = go->transform()->localScale();
            engine::Tweens::ScaleFrom(go, {0.4f, own.y, own.z}, {.time = 1, .ease = engine::Ease::OutElastic});
        }
    }
    engine::Time::SetTimeScale(1);
    const EngineController* result = EngineController::instance.get();
    const int failure = result ? static_cast<int>(result->failTyepe) : static_cast<int>(FailType::TimeOut);
    ShowEntry(msg.get(), AllMsgs, failure, "LF_MSG_");
    ShowEntry(msg2.get(), msgs2, failure, "LF_HINT_");
    screens::ShowLevelFailedInterstitialAd();
    screens::Analytics("LevelFail");
}

void LevelFail::Update() {
    // An open review takes the back key for itself (it closes).
    if (game::RunReview::AnyOpen() || !engine::Input::GetKeyDownUnused("Escape")) return;
    engine::Input::UseKeyDown("Escape");
    engine::SceneManager::LoadScene("TrainSelection");
}

void LevelFail::Click() {
    if (clickz) clickz->Play();
}

void LevelFail::GoHome() {
    Click();
    engine::SceneManager::LoadScene("Menu");
    screens::Analytics("LevelFail:Home");
}

void LevelFail::Retry() {
    Click();
    outside::SetLoadingTarget("Level" + std::to_string(FailedLevel()));
    engine::SceneManager::LoadScene("Loading");
    screens::Analytics("LevelFail:Retry");
}

void LevelFail::mGames() {
    Click();
    screens::OpenLink(screens::PublisherSearchLink());
    screens::Analytics("LevelFail:MoreGames");
}

void LevelFail::MoreGames() {}

void LevelFail::Freecoins() {
    screens::ShowRewardedVideoAd(contract::AdPlacement::Coins);
    screens::Analytics("LevelFail:FreeCoins");
}

}  // namespace game
