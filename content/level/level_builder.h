#pragma once
// The driving-level scenes. One builder turns a level's data into its scene: the line and its
// scenery, the stations, the triggers and traffic along the line, the level controller on
// "GameManager", the six player trains under "PlayerTrains" and the head-up display.
#include <string>

#include "content/level/level_data.h"

namespace content {

// "Level" followed by the number, as the level controller reads it back.
std::string LevelSceneName(int level);
// Whether a scene name is such a level's ("Level" and a digit).
bool IsLevelSceneName(const std::string& scene);

// The scene builder registered for "LevelN": reads content/levels/levelN.json. A file that cannot
// be read or is malformed gives a scene with only a camera and an error line naming the fault.
void BuildLevelScene(int level);
// Builds the scene from data already read.
void BuildLevel(const LevelData& data);

// Appends "Level1" .. "LevelN" to the build list, one for each entry of the level table.
void AddLevelScenes();

}  // namespace content
