#pragma once
// Building blocks shared by the menu, daily bonus and loading screens: rectangles, images,
// texts (optionally following the language), buttons that look like buttons, the coin balance,
// and the objects that live for the whole run.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content::screens {

inline const glm::vec4 kGold{1.0f, 0.80f, 0.20f, 1};
inline const glm::vec4 kInk{0.07f, 0.09f, 0.14f, 1};
inline const glm::vec4 kPanelBlue{0.10f, 0.16f, 0.30f, 1};
inline const glm::vec4 kGreen{0.20f, 0.68f, 0.30f, 1};
inline const glm::vec4 kRed{0.78f, 0.24f, 0.22f, 1};
inline const glm::vec4 kBlue{0.18f, 0.46f, 0.86f, 1};

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size);
// Fills the parent.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent);
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                       const engine::Sprite& sprite, glm::vec4 color = glm::vec4(1), bool raycast = false);
// A rounded panel (see art::RoundPanel) tinted `color`.
engine::Image* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                     glm::vec4 color, bool raycast = false);
// A text; with a key it follows the language (its builder text is what shows without a table).
engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    int fontSize, const std::string& text, const std::string& key = "",
                    glm::vec4 color = glm::vec4(1), bool bold = false);
// A text longer than its box (a longer translation, a narrower screen) is drawn smaller, down to
// two fifths of its size, instead of running past its box: every screen text is made so.
void FitToBox(engine::Text* text);
// Puts a language observer on a text that exists already; returns the text.
engine::Text* Follow(engine::Text* text, const std::string& key);
// A rounded coloured button with a caption; the caption object is "<name>Text".
engine::Button* TextButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, const std::string& caption, const std::string& key, glm::vec4 color,
                           int fontSize = 34);
// A round picture button with an optional caption below it.
engine::Button* BadgeButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                            float size, const engine::Sprite& face, const std::string& caption = "",
                            const std::string& key = "");
// A dark dimming layer over the whole screen that also stops touches reaching what is below.
engine::Image* Dim(engine::GameObject* parent, float alpha = 0.6f);
// The coin balance in a pill at the top right.
engine::GameObject* CoinBalance(engine::GameObject* parent);
// The screen-space canvas of a screen.
engine::GameObject* ScreenCanvas(const std::string& name, int sortingOrder = 0);

// The fader, the background sound, the free-gift countdown and the language table: made in each
// screen a run can begin on; the first of each lives on and later ones remove themselves.
void AddRunServices();
// The language handler of a scene.
void AddLanguageHandler();

}  // namespace content::screens
