#include "engine/sdk/panel_kit.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::sdk::kit {

GameObject* TopCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    DontDestroyOnLoad(go);
    return go;
}

GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Image* Backdrop(const std::string& name, GameObject* parent, glm::vec4 color) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    auto* img = go->AddComponent<Image>();
    img->color = color;
    return img;
}

Image* Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    auto* img = Rect(name, parent, anchor, pos, size)->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int fontSize,
            const std::string& text, glm::vec4 color) {
    auto* t = Rect(name, parent, anchor, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   const std::string& label, glm::vec4 color, std::function<void()> onClick) {
    Image* img = Panel(name, parent, anchor, pos, size, color);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    Label(name + "Text", img->gameObject(), {0.5f, 0.5f}, {0, 0}, size, 26, label)->fontStyle = FontStyle::Bold;
    b->onClick.AddListener(std::move(onClick));
    return b;
}

}  // namespace engine::sdk::kit
