#pragma once
#include <string>

namespace content {
inline const std::string kLevelFailScene = "LevelFail";
// The level-failed screen: why the level failed, Retry, Home and a free-coins video.
void BuildLevelFailScene();
}  // namespace content
