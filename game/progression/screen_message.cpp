#include "game/progression/screen_message.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

RR_REGISTER(ScreenMessage) {
    r.Field("left", &ScreenMessage::left);
    r.Field("line", &ScreenMessage::line);
}

namespace {

engine::GameObject* rect(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

ScreenMessage* make() {
    engine::GameObject* root = engine::GameObject::Create("ScreenMessage");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 900;
    // Mid-screen: clear of the bottom rows where the showroom's plates and the map's hint stand.
    engine::GameObject* box = rect("ScreenMessagePanel", root, {0, 0}, {760, 70});
    auto* boxRect = box->GetComponent<engine::RectTransform>();
    boxRect->anchorMin = boxRect->anchorMax = {0.5f, 0.5f};
    auto* bg = box->AddComponent<engine::Image>();
    bg->color = {0.05f, 0.06f, 0.10f, 0.88f};
    bg->raycastTarget = false;
    engine::GameObject* t = rect("ScreenMessageText", box, {0, 0}, {720, 60});
    auto* rt = t->GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    auto* text = t->AddComponent<engine::Text>();
    text->fontSize = 30;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = {1.0f, 0.86f, 0.35f, 1};
    text->raycastTarget = false;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->verticalOverflow = engine::VerticalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 30;
    text->resizeTextMinSize = 14;
    auto* m = root->AddComponent<ScreenMessage>();
    m->line = text;
    return m;
}

}  // namespace

void ScreenMessage::Show(const std::string& text) {
    engine::Debug::Log("message: " + text);
    ScreenMessage* m = nullptr;
    for (auto& go : engine::World::Get().objects())
        if (go->name == "ScreenMessage" && !go->IsPendingDestroy())
            if ((m = go->GetComponent<ScreenMessage>())) break;
    if (!m) m = make();
    m->gameObject()->SetActive(true);
    if (engine::Text* t = m->line.get()) t->text = text;
    m->left = kSeconds;
}

void ScreenMessage::Update() {
    left -= engine::Time::unscaledDeltaTime();
    if (left <= 0) gameObject()->SetActive(false);
}

}  // namespace game
