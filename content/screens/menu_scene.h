#pragma once
#include <string>

namespace content {
inline const std::string kMenuScene = "Menu";
// The main menu: backdrop, title, Play, the settings panel (sound, language), the exit page on
// the back key, the hub's buttons, the coin balance and the daily bonus page over it all.
void BuildMenuScene();
}  // namespace content
