#pragma once
// The few widgets the stand-ins draw their placeholders with: a canvas above every game canvas,
// panels, labels and buttons.
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

namespace engine::sdk::kit {

// Above the game's canvases; toasts above dialogs above ads.
inline constexpr int kAdOrder = 30000;
inline constexpr int kDialogOrder = 30100;
inline constexpr int kToastOrder = 30200;

// A root object with a screen canvas at that sorting order that survives scene loads.
GameObject* TopCanvas(const std::string& name, int sortingOrder);
// A rectangle at `pos` from `anchor` of its parent.
GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// An image filling its parent that takes every pointer event (nothing behind it can be hit).
Image* Backdrop(const std::string& name, GameObject* parent, glm::vec4 color);
Image* Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color);
Text* Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize,
            const std::string& text, glm::vec4 color = glm::vec4(1));
Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   const std::string& label, glm::vec4 color, std::function<void()> onClick);

}  // namespace engine::sdk::kit
