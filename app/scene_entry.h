#pragma once
// Entering a scene directly (a screenshot, a benchmark) instead of through the screens before it.
#include <string>

namespace app {

// Leaves behind what the screens before `scene` would have: for a level, the level table, the
// language table, the handler that pushes the chosen language to the level's texts and a chosen
// train (train 1 when the store has none). Call
// after Runtime::Init and before loading the scene; other scenes need nothing.
void PrepareSceneEntry(const std::string& scene);

}  // namespace app
