#include "game/progression/map_controller.h"

#include <algorithm>
#include <cmath>

#include "contract/wallet.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/int_array_prefs.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/free_gift_button.h"
#include "game/progression/level_button.h"
#include "game/progression/objective_pop_up.h"
#include "game/progression/progress_keys.h"
#include "game/progression/screen_calls.h"
#include "game/progression/local_text.h"
#include "game/progression/screen_message.h"

namespace game {

RR_REGISTER(MapController) {
    r.Field("LevelContainer", &MapController::LevelContainer);
    r.Field("PathsContainer", &MapController::PathsContainer);
    r.Field("AllLevels", &MapController::AllLevels);
    r.Field("AllPaths", &MapController::AllPaths);
    r.Field("PathtoGo", &MapController::PathtoGo);
    r.Field("LevelToGo", &MapController::LevelToGo);
    r.Field("Train", &MapController::Train);
    r.Field("MyCam", &MapController::MyCam);
    r.Field("xPrev", &MapController::xPrev);
    r.Field("xCur", &MapController::xCur);
    r.Field("xDif", &MapController::xDif);
    r.Field("Dragging", &MapController::Dragging);
    r.Field("LevelsUnlocked", &MapController::LevelsUnlocked);
    r.Field("StarsArray", &MapController::StarsArray);
    r.Field("freeClaim", &MapController::freeClaim);
    r.Field("FreeGift", &MapController::FreeGift);
    r.Field("FreeGiftChild", &MapController::FreeGiftChild);
    r.Field("Objective", &MapController::Objective);
    r.Field("PrevLevelButton", &MapController::PrevLevelButton);
    r.Field("NextLevelButton", &MapController::NextLevelButton);
    r.Field("btnclicksnd", &MapController::btnclicksnd);
    r.Op("ClampPos", &MapController::ClampPos);
    r.Op("AutoObjective", &MapController::AutoObjective);
    r.Op("GotoLevl", &MapController::GotoLevl);
    r.Op("ShowPrevLevel", &MapController::ShowPrevLevel);
    r.Op("ShowNextLevel", &MapController::ShowNextLevel);
    r.Op("Back", &MapController::Back);
    r.Op("showfreegift", &MapController::showfreegift);
    r.Op("ClaimFreeGift", &MapController::ClaimFreeGift);
    r.Op("GetFreeCoins", &MapController::GetFreeCoins);
}

namespace {

std::vector<engine::Handle<engine::GameObject>> ChildrenOf(engine::GameObject* parent) {
    std::vector<engine::Handle<engine::GameObject>> out;
    if (!parent) return out;
    for (engine::Transform* t : parent->transform()->children()) out.emplace_back(t->gameObject());
    return out;
}

float PointerViewportX() {
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    return engine::Input::mousePosition().x / w;
}

}  // namespace

ObjectivePopUp* MapController::PopUp() const {
    return Objective ? Objective->GetComponent<ObjectivePopUp>() : nullptr;
}

int MapController::LevelCount() const {
    if (const ObjectivePopUp* table = PopUp(); table && table->LevelCount() > 0) return table->LevelCount();
    return std::max(1, static_cast<int>(AllLevels.size()));
}

bool MapController::GiftShown() const { return FreeGift && FreeGift->activeInHierarchy(); }

void MapController::Awake() {
    outside::FadeIn();
    if (!engine::PlayerPrefs::HasKey(keys::LevelsUnlocked)) engine::PlayerPrefs::SetInt(keys::LevelsUnlocked, 1);
    // A stored value below 1 (a damaged save) counts as 1: level 1 is always open.
    LevelsUnlocked = std::max(1, engine::PlayerPrefs::GetInt(keys::LevelsUnlocked));
    StarsArray = progress::Stars();
    if (StarsArray.empty()) {
        StarsArray.assign(keys::kStarSlots, 0);
        engine::PlayerPrefsX::SetIntArray(keys::StarsSaved, StarsArray);
    }

    // Levels the pop-up's table has no entry for stay locked: there is nothing to play there.
    const ObjectivePopUp* table = PopUp();
    AllLevels = ChildrenOf(LevelContainer.get());
    // A stored value below 1 still has the train and the camera at the first level.
    LevelToGo = std::clamp(LevelsUnlocked, 1, LevelCount());
    for (size_t i = 0; i < AllLevels.size(); ++i) {
        engine::GameObject* marker = AllLevels[i].get();
        LevelButton* button = marker ? marker->GetComponent<LevelButton>() : nullptr;
        if (!button) continue;
        const int level = static_cast<int>(i) + 1;
        button->LevelNum = level;
        button->unLocked = LevelsUnlocked >= level && (!table || table->HasLevel(level));
        if (LevelsUnlocked == level && button->FlareEffect) button->FlareEffect->SetActive(true);
        button->starsGot = i < StarsArray.size() ? StarsArray[i] : 0;
    }

    AllPaths = ChildrenOf(PathsContainer.get());
    PathtoGo.clear();
    const size_t path = static_cast<size_t>(LevelToGo - 1);
    if (path < AllPaths.size() && AllPaths[path])
        for (engine::Transform* p : AllPaths[path]->transform()->children()) PathtoGo.emplace_back(p);

    if (Train && !PathtoGo.empty()) {
        std::vector<glm::vec3> points;
        for (auto& p : PathtoGo)
            if (p) points.push_back(p->position());
        Train->transform()->SetPosition(points.front());
        engine::Tweens::MoveAlongPath(Train.get(), points,
                                      {.time = 2, .ease = engine::Ease::InOutSine, .orientToPath = true});
    }

    const size_t marker = static_cast<size_t>(LevelToGo - 1);
    if (MyCam && marker < AllLevels.size() && AllLevels[marker]) {
        glm::vec3 p = MyCam->transform()->position();
        p.x = AllLevels[marker]->transform()->position().x;
        MyCam->transform()->SetPosition(p);
    }
    Invoke("AutoObjective", 2);
}

void MapController::Update() {
    const float vx = PointerViewportX();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on a button or the pop-up is the widget's, not the map's.
        if (!engine::EventSystem::IsPointerOverGameObject()) {
            xDif = 0;
            Dragging = true;
            xPrev = xCur = vx;
        }
    } else if (engine::Input::GetMouseButton(0)) {
        if (Dragging && !GiftShown()) xCur = vx;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        if (Dragging && !GiftShown() && std::fabs(xDif) < 0.001f) {
            if (engine::Camera* cam = engine::Camera::main()) {
                engine::RaycastHit hit;
                if (engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit)) {
                    engine::GameObject* go = hit.gameObject();
                    LevelButton* button = go ? go->GetComponentInParent<LevelButton>() : nullptr;
                    if (button && button->unLocked) {
                        LevelSelected = button->LevelNum;
                        OpenPopUp(LevelSelected);
                    } else if (button) {
                        ScreenMessage::Show(LocalText("MsgLevelLocked", "Finish the previous level first"));
                    }
                }
            }
        }
        Dragging = false;
    }

    xPrev = xPrev + (xCur - xPrev) * std::clamp(3.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    xDif = xPrev - xCur;
    if (MyCam) {
        glm::vec3 p = MyCam->transform()->position();
        p.x = ClampPos(p.x + 2 * xDif);
        MyCam->transform()->SetPosition(p);
    }
}

float MapController::ClampPos(float x) { return std::min(std::max(x, kCamMinX), kCamMaxX); }

void MapController::OpenPopUp(int level) {
    if (Objective) Objective->SetActive(true);
    if (ObjectivePopUp* popUp = PopUp()) popUp->ShowObjective(level);
    if (PrevLevelButton) PrevLevelButton->SetActive(UnlockedLevelFrom(level, -1) != 0);
    if (NextLevelButton) NextLevelButton->SetActive(UnlockedLevelFrom(level, 1) != 0);
}

void MapController::ShowPrevLevel() { StepLevel(-1); }
void MapController::ShowNextLevel() { StepLevel(1); }

int MapController::UnlockedLevelFrom(int from, int by) const {
    for (int level = from + by; level >= 1 && level <= LevelCount(); level += by) {
        const size_t i = static_cast<size_t>(level - 1);
        engine::GameObject* marker = i < AllLevels.size() ? AllLevels[i].get() : nullptr;
        const LevelButton* button = marker ? marker->GetComponent<LevelButton>() : nullptr;
        if (button && button->unLocked) return level;
    }
    return 0;
}

void MapController::StepLevel(int by) {
    const ObjectivePopUp* popUp = PopUp();
    const int from = popUp && popUp->Level > 0 ? popUp->Level : LevelToGo;
    const int level = UnlockedLevelFrom(from, by);
    if (level == 0) return;
    Click();
    LevelSelected = level;
    OpenPopUp(level);
    if (MyCam) {
        glm::vec3 p = MyCam->transform()->position();
        p.x = ClampPos(AllLevels[static_cast<size_t>(level - 1)]->transform()->position().x);
        MyCam->transform()->SetPosition(p);
        xPrev = xCur;  // no drag left over to carry the camera on
    }
}

void MapController::AutoObjective() {
    if (Objective && Objective->activeSelf()) return;
    OpenPopUp(LevelToGo);
}

void MapController::Click() {
    if (btnclicksnd) btnclicksnd->Play();
}

void MapController::GotoLevl(int levelnum) {
    Click();
    outside::SetLoadingTarget("Level" + std::to_string(levelnum));
    engine::SceneManager::LoadScene("Loading");
}

void MapController::Back() {
    Click();
    // The gift's panel closes on the back key and the gift waits for the next tap: it is paid or
    // kept, never lost.
    if (GiftShown()) {
        FreeGift->SetActive(false);
        return;
    }
    // An open level pop-up is closed first, as its close button would.
    if (Objective && Objective->activeInHierarchy()) {
        if (ObjectivePopUp* popUp = PopUp()) popUp->CloseObj();
        else Objective->SetActive(false);
        return;
    }
    engine::SceneManager::LoadScene("TrainSelection");
    screens::Analytics(BackEvent());
}

void MapController::showfreegift() {
    if (!FreeGiftButton::GiftWon()) {
        ScreenMessage::Show(LocalText("MsgGiftNotReady", "Your free gift is not ready yet"));
        return;
    }
    // The countdown starts again when the gift is paid, not when its panel opens.
    FreeGiftButton::ShowPanel(FreeGift.get(), freeClaim.get(), FreeGiftChild.get());
}

void MapController::ClaimFreeGift() {
    Click();
    if (FreeGift && !FreeGift->activeSelf()) return;
    contract::Wallet::Add(500);
    FreeGiftButton::RestartCountdown();
    if (FreeGift) FreeGift->SetActive(false);
}

void MapController::GetFreeCoins() {
    engine::Debug::Log("Free Coins");
    screens::ShowRewardedVideoAd(contract::AdPlacement::Coins);
}

}  // namespace game
