#pragma once
#include <string>

namespace content {
inline const std::string kLevelCompleteScene = "LevelComplete";
// The level-complete screen: the stars, XP and reward, the double-reward video, the free gift,
// Next, Home and Replay, sharing and the rate-the-game panel.
void BuildLevelCompleteScene();
}  // namespace content
