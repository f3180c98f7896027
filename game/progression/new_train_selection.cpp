#include "game/progression/new_train_selection.h"

#include <random>
#include <string>

#include "contract/train_table.h"
#include "contract/wallet.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/progress_keys.h"
#include "game/progression/screen_calls.h"
#include "game/progression/local_text.h"
#include "game/progression/screen_message.h"

namespace game {

RR_REGISTER(newTrainSelection) {
    r.Field("index", &newTrainSelection::index);
    r.Field("SelTrain", &newTrainSelection::SelTrain);
    r.Field("TrainPrices", &newTrainSelection::TrainPrices);
    r.Field("AllTrains", &newTrainSelection::AllTrains);
    r.Field("AllSpecs", &newTrainSelection::AllSpecs);
    r.Field("AllTitles", &newTrainSelection::AllTitles);
    r.Field("Buy", &newTrainSelection::Buy);
    r.Field("Play", &newTrainSelection::Play);
    r.Field("PriceText", &newTrainSelection::PriceText);
    r.Field("PriceParent", &newTrainSelection::PriceParent);
    r.Field("MoneyAvailText", &newTrainSelection::MoneyAvailText);
    r.Field("Nextbtn", &newTrainSelection::Nextbtn);
    r.Field("Prevbtn", &newTrainSelection::Prevbtn);
    r.Field("AllButtons", &newTrainSelection::AllButtons);
    r.Field("Cam", &newTrainSelection::Cam);
    r.Field("Particle", &newTrainSelection::Particle);
    r.Field("clickz", &newTrainSelection::clickz);
    r.Op("Next", &newTrainSelection::Next);
    r.Op("Prev", &newTrainSelection::Prev);
    r.Op("CheckLocks", &newTrainSelection::CheckLocks);
    r.Op("BuyTrain", &newTrainSelection::BuyTrain);
    r.Op("Continue", &newTrainSelection::Continue);
    r.Op("OnBackBtnClicked", &newTrainSelection::OnBackBtnClicked);
    r.Op("WatchVideo", &newTrainSelection::WatchVideo);
}

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Entry index - 1 of a list, or null past its end.
engine::GameObject* Entry(const std::vector<engine::Handle<engine::GameObject>>& list, int index) {
    if (index < 1 || index > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index - 1)].get();
}

}  // namespace

void newTrainSelection::Start() {
    outside::StopMusic();
    for (auto& b : AllButtons) {
        if (engine::GameObject* go = b.get()) {
            const glm::vec3 own = go->transform()->localScale();
            engine::Tweens::ScaleFrom(go, {0.4f, own.y, own.z}, {.time = 1, .ease = engine::Ease::OutSine});
        }
    }
    progress::EnsureShowroomDefaults();
    SelTrain = engine::PlayerPrefs::GetInt(keys::SelTrain);
    // A stored number outside the showroom shows the first train; the store is left as it is.
    index = contract::TrainTable::Has(SelTrain) ? SelTrain : 1;
    CheckLocks();
    outside::FadeIn();
    ShowBalance();
    balanceWatch_ = contract::Wallet::Watch([this](int) { ShowBalance(); });
}

// A destroyed screen no longer follows the balance.
void newTrainSelection::OnDestroy() { balanceWatch_.Reset(); }

void newTrainSelection::Click() {
    if (clickz) clickz->Play();
}

void newTrainSelection::NudgeCamera() {
    static std::mt19937 rng{std::random_device{}()};
    if (OrbitCamera* cam = Cam.get()) cam->DiffValue.x += std::uniform_real_distribution<float>(-0.001f, 0.001f)(rng);
}

void newTrainSelection::ShowBalance() {
    if (MoneyAvailText) MoneyAvailText->text = std::to_string(contract::Wallet::Balance());
}

int newTrainSelection::Price() const {
    if (index < 1 || index > static_cast<int>(TrainPrices.size())) return 0;
    return TrainPrices[static_cast<size_t>(index - 1)];
}

void newTrainSelection::Next() {
    Click();
    if (index < contract::TrainTable::Count()) {
        ++index;
        NudgeCamera();
        CheckLocks();
    }
}

void newTrainSelection::Prev() {
    Click();
    NudgeCamera();
    if (index > 1) {
        --index;
        CheckLocks();
    }
}

void newTrainSelection::CheckLocks() {
    if (engine::GameObject* spec = Entry(AllSpecs, index)) {
        engine::Tweens::Stop(spec);
        spec->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
        engine::Tweens::ScaleFrom(spec, {0.5f, 0.8f, 1.0f}, {.time = 0.5f, .ease = engine::Ease::OutSine});
    }
    Show(Prevbtn, index != 1);
    Show(Nextbtn, index < contract::TrainTable::Count());
    for (auto* list : {&AllTrains, &AllSpecs, &AllTitles}) {
        for (auto& go : *list) Show(go, false);
        if (engine::GameObject* go = Entry(*list, index)) go->SetActive(true);
    }
    const bool owned = engine::PlayerPrefs::GetInt(keys::TrainStatus(index)) != 0;
    Show(PriceParent, !owned);
    if (PriceText) {
        PriceText->gameObject()->SetActive(!owned);
        if (!owned) PriceText->text = std::to_string(Price());
    }
    Show(Buy, !owned);
    Show(Play, owned);
    ShowBalance();
}

void newTrainSelection::BuyTrain() {
    Click();
    engine::Debug::Log("Buy");
    if (progress::BuyTrain(index, Price())) {
        screens::Analytics("newTrainSelection: Train" + std::to_string(index) + "Unlocked");
    } else {
        engine::Debug::LogDebug("BuyinElse");
        ScreenMessage::Show(LocalText("MsgNoCoins", "Not enough coins"));
    }
    CheckLocks();
}

void newTrainSelection::Continue() {
    Click();
    if (engine::PlayerPrefs::GetInt(keys::TrainStatus(index)) == 1) {
        progress::ChooseTrain(index);
        engine::SceneManager::LoadScene("LevelSelection");
    }
    screens::Analytics("newTrainSelection:Continue");
}

void newTrainSelection::OnBackBtnClicked() {
    engine::SceneManager::LoadScene("Menu");
    screens::Analytics("newTrainSelection:Back");
}

void newTrainSelection::WatchVideo() {
    screens::ShowRewardedVideoAd(contract::AdPlacement::Coins);
    ShowBalance();
    screens::Analytics("newTrainSelection:FreeCoins");
}

}  // namespace game
