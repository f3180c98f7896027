#include "game/progression/objective_pop_up.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/level/outside/outside_calls.h"
#include "game/progression/local_text.h"

namespace game {

RR_REGISTER(ObjectivePopUp) {
    r.Field("LevelText", &ObjectivePopUp::LevelText);
    r.Field("Star1Target", &ObjectivePopUp::Star1Target);
    r.Field("Star2Target", &ObjectivePopUp::Star2Target);
    r.Field("Star3Target", &ObjectivePopUp::Star3Target);
    r.Field("StopsText", &ObjectivePopUp::StopsText);
    r.Field("TimeText", &ObjectivePopUp::TimeText);
    r.Field("Level", &ObjectivePopUp::Level);
    r.Field("maxXP", &ObjectivePopUp::maxXP);
    r.Field("TotalTime", &ObjectivePopUp::TotalTime);
    r.Field("TotalStops", &ObjectivePopUp::TotalStops);
    r.Field("LvlImg", &ObjectivePopUp::LvlImg);
    r.Field("Child", &ObjectivePopUp::Child);
    r.Field("btnclicksnd", &ObjectivePopUp::btnclicksnd);
    r.Field("PlayButton", &ObjectivePopUp::PlayButton);
    r.Op("ShowObjective", &ObjectivePopUp::ShowObjective);
    r.Op("GotoLeve", &ObjectivePopUp::GotoLeve);
    r.Op("CloseObj", &ObjectivePopUp::CloseObj);
}

void ObjectivePopUp::Start() { instance = this; }

// The level that the map opens next reads this table after the map scene has closed.
void ObjectivePopUp::OnDestroy() { instance.KeepCopyOf(this); }

int ObjectivePopUp::LevelCount() const {
    return static_cast<int>(std::min({maxXP.size(), TotalTime.size(), TotalStops.size()}));
}

bool ObjectivePopUp::HasLevel(int level) const {
    const auto n = static_cast<size_t>(level);
    return level >= 1 && n <= maxXP.size() && n <= TotalTime.size() && n <= TotalStops.size();
}

std::string ObjectivePopUp::FormatTime(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void ObjectivePopUp::ShowObjective(int level) {
    if (engine::GameObject* child = Child.get()) {
        child->transform()->SetLocalScale(glm::vec3(0.8f));
        engine::Tweens::ScaleTo(child, glm::vec3(1.0f), {.time = 0.6f, .ease = engine::Ease::OutElastic});
    }
    Level = level;
    const size_t image = level < 5 ? 0 : level < 10 ? 1 : 2;
    if (LvlImg && image < LevelImages.size()) LvlImg->sprite = LevelImages[image];
    if (LevelText) LevelText->text = LocalText("OBJ_LEVEL", "Level") + " " + std::to_string(level);

    const bool known = HasLevel(level);
    if (!known) engine::Debug::LogError("ObjectivePopUp: the level table has no level " + std::to_string(level));
    const size_t entry = static_cast<size_t>(level - 1);
    const int m = known ? maxXP[entry] : 0;
    auto set = [&](const engine::Handle<engine::Text>& t, const std::string& value) {
        if (t) t->text = known ? value : "--";
    };
    set(Star1Target, std::to_string(m / 3) + "XP");
    set(Star2Target, std::to_string((m * 2) / 3) + "XP");
    set(Star3Target, std::to_string(m) + "XP");
    set(StopsText, known ? std::to_string(TotalStops[entry]) : "");
    set(TimeText, known ? FormatTime(TotalTime[entry]) : "");
    if (PlayButton) PlayButton->SetActive(known);
}

void ObjectivePopUp::Click() {
    if (btnclicksnd) btnclicksnd->Play();
}

void ObjectivePopUp::GotoLeve() {
    Click();
    if (!HasLevel(Level)) {
        engine::Debug::LogError("ObjectivePopUp: level " + std::to_string(Level) + " cannot be played");
        return;
    }
    outside::SetLoadingTarget("Level" + std::to_string(Level));
    engine::SceneManager::LoadScene("Loading");
}

void ObjectivePopUp::CloseObj() {
    Click();
    gameObject()->SetActive(false);
}

}  // namespace game
