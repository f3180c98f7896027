#pragma once
#include <string>

namespace content {
inline const std::string kBaseScene = "BaseScene";
// The scene between start-up and the game's first screen: a backdrop, the start-up ad
// handler and its house-ad panel (hidden until a picture is shown).
void BuildBaseScene();
}  // namespace content
