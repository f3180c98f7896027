#include "content/screens/screen_text.h"

#include "content/screens/menu_widgets.h"
#include "game/localization/text_reader.h"
#include "game/localization/ui_text_observer_3d.h"

namespace content::screens {

namespace {
std::vector<MadeText>& Made() {
    static std::vector<MadeText> made;
    return made;
}

void Note(const std::string& object, const std::string& key, const std::string& english) {
    if (key.empty()) return;
    for (const MadeText& m : Made())
        if (m.object == object && m.key == key) return;
    Made().push_back({object, key, english});
}
}  // namespace

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& localizationKey,
                       const std::string& englishText, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                       const TextStyle& style) {
    auto* t = Rect(name, parent, anchor, pos, size)->AddComponent<engine::Text>();
    t->text = englishText;
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->alignment = style.align;
    t->raycastTarget = false;
    t->horizontalOverflow = style.wrap ? engine::HorizontalWrapMode::Wrap : engine::HorizontalWrapMode::Overflow;
    // A line taller than its box would not be drawn at all; scripts with tall marks (Devanagari)
    // need more height than the Latin text the box was sized for.
    t->verticalOverflow = engine::VerticalWrapMode::Overflow;
    if (style.bold) t->fontStyle = engine::FontStyle::Bold;
    FitToBox(t);
    Note(name, localizationKey, englishText);
    return Follow(t, localizationKey);
}

engine::TextMesh* MakeText3D(engine::Transform* parent, const std::string& name, const std::string& localizationKey,
                             const std::string& englishText, glm::vec3 localPosition, int fontSize, float characterSize,
                             glm::vec4 color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = englishText;
    t->fontSize = fontSize;
    t->characterSize = characterSize;
    t->color = color;
    Note(name, localizationKey, englishText);
    if (!localizationKey.empty()) {
        auto* o = go->AddComponent<game::UITextObserver3D>();
        o->key = localizationKey;
        o->textHolder = t;
    }
    return t;
}

void AddLanguageServices() {
    if (!game::Localization::TextReader::Instance.get())
        engine::GameObject::Create("TextReader")->AddComponent<game::Localization::TextReader>();
    AddLanguageHandler();
}

const std::vector<MadeText>& MadeTexts() { return Made(); }

}  // namespace content::screens
