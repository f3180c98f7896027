#include "content/scenes/build_list.h"

#include "content/level/level_builder.h"
#include "content/scenes/base_scene.h"
#include "content/scenes/demo_scene.h"
#include "content/screens/level_complete_scene.h"
#include "content/screens/level_fail_scene.h"
#include "content/screens/level_selection_scene.h"
#include "content/screens/loading_scene.h"
#include "content/screens/menu_scene.h"
#include "content/screens/train_selection_scene.h"
#include "content/scenes/startup_scene.h"
#include "engine/scene/scene_manager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::ClearBuild();
    // Build index 0: where every run starts.
    engine::SceneManager::AddToBuild(kStartupScene, BuildStartupScene);
    // Build index 1: the start-up ad, between start-up and the game's first screen.
    engine::SceneManager::AddToBuild(kBaseScene, BuildBaseScene);
    engine::SceneManager::AddToBuild(kMenuScene, BuildMenuScene);
    engine::SceneManager::AddToBuild(kTrainSelectionScene, BuildTrainSelectionScene);
    engine::SceneManager::AddToBuild(kLevelSelectionScene, BuildLevelSelectionScene);
    engine::SceneManager::AddToBuild(kLoadingScene, BuildLoadingScene);
    content::AddLevelScenes();
    engine::SceneManager::AddToBuild(kLevelCompleteScene, BuildLevelCompleteScene);
    engine::SceneManager::AddToBuild(kLevelFailScene, BuildLevelFailScene);
    // A look at the renderer; kept last so the game's own build indexes never move.
    engine::SceneManager::AddToBuild("Demo", BuildDemoScene);
}

}  // namespace content
