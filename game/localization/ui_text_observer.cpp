#include "game/localization/ui_text_observer.h"

namespace game {

RR_REGISTER(UITextObserver) { r.Field("textHolder", &UITextObserver::textHolder); }

void UITextObserver::OnLanguageChanged(const std::string& value) {
    if (engine::Text* t = textHolder.get()) t->text = value;
}

}  // namespace game
