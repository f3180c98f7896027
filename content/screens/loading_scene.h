#pragma once
#include <string>

namespace content {
inline const std::string kLoadingScene = "Loading";
// The loading screen: backdrop, title, the bar filling in 100 steps and a tip.
void BuildLoadingScene();
}  // namespace content
