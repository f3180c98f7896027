#include "game/progression/loading_page.h"

#include <random>

#include "engine/scene/scene_manager.h"
#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(loadingpage) {
    r.Field("Bar", &loadingpage::Bar);
    r.Field("value", &loadingpage::value);
    r.Field("infotext", &loadingpage::infotext);
    r.Field("infoMsgs", &loadingpage::infoMsgs);
    r.Computed("LevelToGO", [](const loadingpage&) { return loadingpage::LevelToGO; });
}

const std::vector<std::string>& loadingpage::Tips() {
    static const std::vector<std::string> tips = {"Tip : Drive with in speed limit to earn more XP",
                                                  "Tip : Upgrade engine for better performance",
                                                  "Tip : Don't forget to blow horn at crossing"};
    return tips;
}

void loadingpage::Start() {
    StartCoroutine(Counter());
    static std::mt19937 rng{std::random_device{}()};
    const int pick = std::uniform_int_distribution<int>(0, 2)(rng);
    std::string tip = LanguageHandler::GetCurrentLanguageText("LoadingTip" + std::to_string(pick + 1));
    if (tip.empty()) tip = Tips()[size_t(pick)];
    if (engine::Text* t = infotext.get()) t->text = tip;
}

engine::Routine loadingpage::Counter() {
    while (value < 100) {
        value += 1;
        if (engine::Image* b = Bar.get()) b->fillAmount = float(value) * 0.01f;
        co_await engine::WaitForSeconds(0.003f);
    }
    engine::SceneManager::LoadScene(LevelToGO);
}

}  // namespace game
