#pragma once
// The pictures of the result screens, the map and the showroom, drawn by code. Panels and
// buttons are drawn at the size they are shown (no stretched corners); symbols are white on
// transparency unless their colour is part of them (stars, coins, the gift).
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace content::screens {

// A rounded rectangle of w x h pixels: a vertical gradient from `top` to `bottom`, a darker rim
// and a light line along its top edge, so it reads as a raised button or panel.
engine::Sprite RoundedPanel(int w, int h, float radius, glm::vec4 top, glm::vec4 bottom, float rim = 3);
// A full-screen vertical gradient.
engine::Sprite Backdrop(glm::vec3 top, glm::vec3 bottom);
// A soft round glow (white, fading out), tinted by the image or sprite colour.
engine::Sprite Glow();

engine::Sprite Star(bool filled);
engine::Sprite Coin();
engine::Sprite GiftBox();
// A coloured disc with one to three rising bars: how hard a level is.
engine::Sprite DifficultyBadge(int bars, glm::vec4 color);

// White symbols.
enum class Symbol { Home, Replay, Next, Back, Play, Video, Lock, Clock, Station, Share, Rate, Left, Right, Close };
engine::Sprite Icon(Symbol s);

}  // namespace content::screens
