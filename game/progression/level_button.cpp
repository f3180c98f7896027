#include "game/progression/level_button.h"

#include <string>

#include "engine/core/game_object.h"

namespace game {

RR_REGISTER(LevelButton) {
    r.Field("LevelNum", &LevelButton::LevelNum);
    r.Field("starsGot", &LevelButton::starsGot);
    r.Field("unLocked", &LevelButton::unLocked);
    r.Field("StarImages", &LevelButton::StarImages);
    r.Field("GreenSignal", &LevelButton::GreenSignal);
    r.Field("RedLight", &LevelButton::RedLight);
    r.Field("FlareEffect", &LevelButton::FlareEffect);
    r.Field("LevelText", &LevelButton::LevelText);
    r.Field("LevelText2", &LevelButton::LevelText2);
}

void LevelButton::Start() {
    const std::string number = std::to_string(LevelNum);
    if (LevelText) LevelText->text = number;
    if (LevelText2) LevelText2->text = number;
    if (GreenSignal) GreenSignal->SetActive(unLocked);
    if (RedLight) RedLight->SetActive(!unLocked);
    for (size_t i = 0; i < StarImages.size(); ++i)
        if (engine::GameObject* star = StarImages[i].get())
            star->SetActive(unLocked && static_cast<int>(i) < starsGot);
}

}  // namespace game
