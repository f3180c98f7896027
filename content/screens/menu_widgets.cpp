#include "content/screens/menu_widgets.h"

#include "content/screens/screen_art.h"
#include "content/screens/screen_coins.h"
#include "content/sounds/sounds.h"
#include "contract/wallet.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/localization/ui_text_observer.h"
#include "game/progression/bg_sound_manager.h"
#include "game/progression/free_gift_count_down.h"
#include "game/progression/progress_keys.h"
#include "game/progression/screen_fade.h"

namespace content::screens {

using engine::GameObject;
using glm::vec2;
using glm::vec4;

GameObject* Rect(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* Fill(const std::string& name, GameObject* parent) {
    GameObject* go = Rect(name, parent, {0, 0}, {0, 0}, {0, 0});
    go->GetComponent<engine::RectTransform>()->Stretch();
    return go;
}

engine::Image* Picture(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size,
                       const engine::Sprite& sprite, vec4 color, bool raycast) {
    auto* img = Rect(name, parent, anchor, pos, size)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

engine::Image* Panel(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size, vec4 color, bool raycast) {
    return Picture(name, parent, anchor, pos, size, art::RoundPanel(size), color, raycast);
}

engine::Text* Follow(engine::Text* text, const std::string& key) {
    if (!text || key.empty()) return text;
    auto* o = text->gameObject()->AddComponent<game::UITextObserver>();
    o->key = key;
    o->textHolder = text;
    return text;
}

void FitToBox(engine::Text* t) {
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = t->fontSize;
    t->resizeTextMinSize = std::max(10, t->fontSize * 2 / 5);
}

engine::Text* Label(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size, int fontSize,
                    const std::string& text, const std::string& key, vec4 color, bool bold) {
    // A text whose line does not fit its box is not drawn at all: the box is at least a line high,
    // and a longer translation runs past the sides instead of vanishing.
    auto* t = Rect(name, parent, anchor, pos, {size.x, std::max(size.y, fontSize * 1.35f)})->AddComponent<engine::Text>();
    t->text = text;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->verticalOverflow = engine::VerticalWrapMode::Overflow;
    t->fontSize = fontSize;
    FitToBox(t);
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    if (bold) t->fontStyle = engine::FontStyle::Bold;
    Follow(t, key);
    return t;
}

engine::Button* TextButton(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, vec2 size,
                           const std::string& caption, const std::string& key, vec4 color, int fontSize) {
    engine::Image* bg = Panel(name, parent, anchor, pos, size, color, true);
    auto* b = bg->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = bg;
    b->pressedColor = {0.70f, 0.70f, 0.70f, 1};
    Label(name + "Text", bg->gameObject(), {0.5f, 0.5f}, {0, 2}, size - vec2(24, 10), fontSize, caption, key, vec4(1), true);
    return b;
}

engine::Button* BadgeButton(const std::string& name, GameObject* parent, vec2 anchor, vec2 pos, float size,
                            const engine::Sprite& face, const std::string& caption, const std::string& key) {
    engine::Image* img = Picture(name, parent, anchor, pos, {size, size}, face, vec4(1), true);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    b->pressedColor = {0.70f, 0.70f, 0.70f, 1};
    if (!caption.empty())
        Label(name + "Text", img->gameObject(), {0.5f, 0}, {0, -18}, {size + 70, 30}, 19, caption, key, vec4(1), true);
    return b;
}

engine::Image* Dim(GameObject* parent, float alpha) {
    engine::Image* d = Fill("Dim", parent)->AddComponent<engine::Image>();
    d->color = {0, 0, 0, alpha};
    d->raycastTarget = true;
    return d;
}

GameObject* CoinBalance(GameObject* parent) {
    engine::Image* pill = Panel("CoinPanel", parent, {1, 1}, {-150, -50}, {240, 64}, vec4(0, 0, 0, 0.55f));
    Picture("CoinIcon", pill->gameObject(), {0, 0.5f}, {36, 0}, {52, 52}, art::Coin());
    engine::Text* t = Label("CoinText", pill->gameObject(), {0.5f, 0.5f}, {24, 0}, {150, 50}, 34,
                            std::to_string(contract::Wallet::Balance()), "", kGold, true);
    t->gameObject()->AddComponent<CoinBalanceText>();
    return pill->gameObject();
}

GameObject* ScreenCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

void AddRunServices() {
    // Over every screen, never in the way of a finger.
    GameObject* fade = ScreenCanvas("screenfade", 1000);
    engine::Image* fader = Fill("Fader", fade)->AddComponent<engine::Image>();
    fader->color = {0, 0, 0, 0};
    fader->raycastTarget = false;
    fade->AddComponent<game::screenfade>()->Fader = fader;

    GameObject* sound = GameObject::Create("BGSoundManager");
    auto* music = sound->AddComponent<engine::AudioSource>();
    music->clip = Sounds::Get("menu_music");
    music->loop = true;
    music->volume = 0.5f;
    music->playOnAwake = false;
    for (int i = 0; i < 2; ++i) sound->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* manager = sound->AddComponent<game::BGSoundManager>();
    manager->BGClip = {Sounds::Get("menu_music")};
    manager->SoundClips = {Sounds::Get("horn"), Sounds::Get("brake"), Sounds::Get("crash")};
    manager->DoorOpen = Sounds::Get("door_open");
    manager->DoorClose = Sounds::Get("door_close");
    manager->PlayAreaRR = Sounds::Get("station_ambience");

    GameObject* gift = GameObject::Create("FreeGiftCountDown");
    auto* countdown = gift->AddComponent<game::FreeGiftCountDown>();
    countdown->Minutes = 10;
    countdown->Seconds = 0;

    GameObject::Create("TextReader")->AddComponent<game::Localization::TextReader>();
}

void AddLanguageHandler() { GameObject::Create("LanguageHandler")->AddComponent<game::LanguageHandler>(); }

}  // namespace content::screens
