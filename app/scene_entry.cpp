#include "app/scene_entry.h"

#include "content/level/level_builder.h"
#include "content/level/level_table.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/progression/progress_keys.h"

namespace app {

void PrepareSceneEntry(const std::string& scene) {
    if (!content::IsLevelSceneName(scene)) return;
    // A level is normally entered from the map, which leaves the level table behind for it ...
    content::PrepareLevelTable();
    // ... and the loading screen before it leaves the language table read and a language
    // handler that pushes the chosen language to the level's texts once it has loaded.
    engine::GameObject::Create("TextReader")->AddComponent<game::Localization::TextReader>();
    engine::GameObject* language = engine::GameObject::Create("LanguageHandler");
    language->AddComponent<game::LanguageHandler>();
    engine::DontDestroyOnLoad(language);
    // ... and the train selection before that leaves a train chosen (train 1 in a store that
    // has none, as its first visit does).
    game::progress::EnsureShowroomDefaults();
}

}  // namespace app
