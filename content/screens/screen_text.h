#pragma once
// Every visible text of the result screens, the map and the showroom is made here, with its
// localization key beside the English text (the keys and their texts are in the language table,
// content/text/MultiLanguageData.txt); a keyed text follows the chosen language.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"

namespace content::screens {

struct TextStyle {
    int fontSize = 28;
    glm::vec4 color{1.0f};
    bool bold = false;
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    bool wrap = false;
};

// A UI text named `name` under `parent`, centred on `pos` from the parent's `anchor`, `size`
// canvas units. An empty key marks a text the game fills in (numbers, balances).
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& localizationKey,
                       const std::string& englishText, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                       const TextStyle& style = {});

// A text standing in the 3D scene (the map's level numbers).
engine::TextMesh* MakeText3D(engine::Transform* parent, const std::string& name, const std::string& localizationKey,
                             const std::string& englishText, glm::vec3 localPosition, int fontSize, float characterSize,
                             glm::vec4 color);

// The language table and a language handler for this screen: the table is read once per run (a
// screen entered straight, without the menu, reads it itself) and the handler pushes the chosen
// language to the screen's texts once the scene has loaded.
void AddLanguageServices();

struct MadeText {
    std::string object;
    std::string key;
    std::string english;
};
// The keyed texts made so far in this run, in order (for the language switch and for tests).
const std::vector<MadeText>& MadeTexts();

}  // namespace content::screens
