#pragma once
// Pictures of the menu, daily bonus and loading screens, drawn by code into textures. Plain
// shapes are white on transparency (tinted by the image's colour); badges are whole pictures.
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace content::art {

// The menu's backdrop: evening sky, hills and a line running into the distance.
engine::Sprite MenuBackdrop();
// The loading screen's backdrop: a darker dusk over the same country.
engine::Sprite LoadingBackdrop();
// A rounded panel of that size (canvas units) with a rim and a soft top highlight, tinted by the
// image colour. Drawn for its size, so the corners keep their shape on any panel.
engine::Sprite RoundPanel(glm::vec2 size);
// A gold coin with a rim.
engine::Sprite Coin();
// Badges: a coloured disc with a white symbol.
engine::Sprite GearBadge();
engine::Sprite TrophyBadge();
engine::Sprite ListBadge();
engine::Sprite GamesBadge();
engine::Sprite SoundBadge(bool on);
engine::Sprite CloseBadge();
// White shapes.
engine::Sprite Tick();
engine::Sprite Gift();
engine::Sprite PlayArrow();

}  // namespace content::art
