#include "content/screens/screen_kit.h"

#include <algorithm>
#include <cmath>

#include "content/screens/menu_widgets.h"
#include "content/sounds/sounds.h"
#include "game/level/controls/check_mouse_over_ui.h"

namespace content::screens {

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) { return ScreenCanvas(name, sortingOrder); }

engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size) {
    return Rect(name, parent, anchor, pos, size);
}

engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, const engine::Sprite& sprite, glm::vec4 color, bool raycastTarget) {
    return Picture(name, parent, anchor, pos, size, sprite, color, raycastTarget);
}

engine::Image* MakePanel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 top, glm::vec4 bottom, float radius, bool raycastTarget) {
    const int w = std::max(8, int(std::lround(size.x))), h = std::max(8, int(std::lround(size.y)));
    return MakeImage(name, parent, anchor, pos, size, RoundedPanel(w, h, std::min(radius, h / 2.0f - 1), top, bottom),
                     colors::kWhite, raycastTarget);
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, const std::string& key, const std::string& caption,
                           engine::GameObject* target, const std::string& operation, const ButtonLook& look,
                           const engine::Arg& arg) {
    engine::Image* face = MakePanel(name, parent, anchor, pos, size, look.top, look.bottom,
                                    std::min(size.y / 2.0f - 1, 26.0f), true);
    engine::GameObject* go = face->gameObject();
    auto* b = go->AddComponent<engine::Button>();
    b->targetGraphic = face;
    b->pressedColor = {0.70f, 0.70f, 0.72f, 1};
    if (target) b->onClick.AddCall(target, operation, arg);
    // The showroom's orbit camera leaves a press on a button alone.
    go->AddComponent<game::CheckMouseOverUI>();
    const float iconSize = std::min(size.y * 0.62f, 56.0f);
    if (look.icon) {
        const float x = caption.empty() ? 0 : -size.x / 2 + iconSize * 0.5f + 18;
        MakeImage(name + "Icon", go, {0.5f, 0.5f}, {x, 0}, {iconSize, iconSize}, *look.icon);
    }
    if (!caption.empty()) {
        const float shift = look.icon ? iconSize * 0.5f + 6 : 0;
        MakeText(go, name + "Text", key, caption, {0.5f, 0.5f}, {shift, 0}, {size.x - 2 * shift - 16, size.y},
                 {.fontSize = look.fontSize, .color = colors::kWhite, .bold = true});
    }
    return b;
}

engine::Text* MakeCoinBadge(const std::string& name, const std::string& textName, engine::GameObject* parent,
                            glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    engine::Image* pill = MakePanel(name, parent, anchor, pos, size, {0.05f, 0.07f, 0.12f, 0.85f},
                                    {0.03f, 0.04f, 0.08f, 0.85f}, size.y / 2 - 1, false);
    MakeImage(name + "Coin", pill->gameObject(), {0, 0.5f}, {size.y * 0.5f + 4, 0}, {size.y - 8, size.y - 8}, Coin());
    return MakeText(pill->gameObject(), textName, "", "0", {0.5f, 0.5f}, {size.y * 0.4f, 0},
                    {size.x - size.y - 16, size.y}, {.fontSize = 32, .color = colors::kGold, .bold = true});
}

engine::AudioSource* MakeClickSound(engine::GameObject* on) {
    auto* s = on->AddComponent<engine::AudioSource>();
    s->clip = content::Sounds::Get("button_click");
    s->playOnAwake = false;
    return s;
}

}  // namespace content::screens
