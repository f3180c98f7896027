#pragma once
// Building blocks of the result screens, the map and the showroom: the canvas, rectangles,
// pictures, raised buttons with a caption or an icon, the coin balance badge and the click sound.
#include <glm/glm.hpp>
#include <string>

#include "content/screens/screen_sprites.h"
#include "content/screens/screen_text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/arg.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace content::screens {

namespace colors {
inline const glm::vec4 kWhite{1.0f};
inline const glm::vec4 kGold{1.0f, 0.82f, 0.22f, 1};
inline const glm::vec4 kInk{0.08f, 0.10f, 0.16f, 1};
inline const glm::vec4 kPanelTop{0.16f, 0.24f, 0.40f, 1};
inline const glm::vec4 kPanelBottom{0.08f, 0.12f, 0.24f, 1};
inline const glm::vec4 kGreenTop{0.42f, 0.84f, 0.28f, 1}, kGreenBottom{0.16f, 0.56f, 0.12f, 1};
inline const glm::vec4 kBlueTop{0.32f, 0.64f, 1.0f, 1}, kBlueBottom{0.12f, 0.34f, 0.80f, 1};
inline const glm::vec4 kOrangeTop{1.0f, 0.70f, 0.22f, 1}, kOrangeBottom{0.90f, 0.40f, 0.06f, 1};
inline const glm::vec4 kRedTop{0.98f, 0.38f, 0.32f, 1}, kRedBottom{0.72f, 0.12f, 0.10f, 1};
inline const glm::vec4 kPurpleTop{0.74f, 0.46f, 0.98f, 1}, kPurpleBottom{0.44f, 0.20f, 0.72f, 1};
inline const glm::vec4 kGreyTop{0.55f, 0.58f, 0.64f, 1}, kGreyBottom{0.32f, 0.35f, 0.40f, 1};
}  // namespace colors

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size);
engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, const engine::Sprite& sprite, glm::vec4 color = colors::kWhite,
                         bool raycastTarget = false);
// A rounded panel drawn at its own size.
engine::Image* MakePanel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 top = colors::kPanelTop, glm::vec4 bottom = colors::kPanelBottom,
                         float radius = 24, bool raycastTarget = true);

struct ButtonLook {
    glm::vec4 top = colors::kGreenTop;
    glm::vec4 bottom = colors::kGreenBottom;
    const engine::Sprite* icon = nullptr;  // drawn left of the caption, or centred without one
    int fontSize = 30;
};

// A raised button named `name` whose click sends `operation` (with `arg`) to `target`.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, const std::string& key, const std::string& caption,
                           engine::GameObject* target, const std::string& operation, const ButtonLook& look = {},
                           const engine::Arg& arg = {});

// A coin and a number on a dark pill; returns the number's text (named `textName`).
engine::Text* MakeCoinBadge(const std::string& name, const std::string& textName, engine::GameObject* parent,
                            glm::vec2 anchor, glm::vec2 pos, glm::vec2 size = {230, 64});

// A screen's button click: a source with the click clip that does not play on its own.
engine::AudioSource* MakeClickSound(engine::GameObject* on);

}  // namespace content::screens
