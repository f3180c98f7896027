#include "game/localization/text_observer.h"

namespace game {

RR_REGISTER(TextObserver) { r.Field("textHolder", &TextObserver::textHolder); }

void TextObserver::OnLanguageChanged(const std::string& value) {
    if (engine::TextMesh* t = textHolder.get()) t->text = value;
}

}  // namespace game
