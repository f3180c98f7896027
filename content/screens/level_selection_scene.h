#pragma once
#include <string>

namespace content {
inline const std::string kLevelSelectionScene = "LevelSelection";
// The level map: a railway winding across the countryside with a signal for each level of the
// level table, the toy train that runs to the newest one, the objective pop-up, the free gift and a
// free-coins video over it.
void BuildLevelSelectionScene();
}  // namespace content
