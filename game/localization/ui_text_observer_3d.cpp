#include "game/localization/ui_text_observer_3d.h"

namespace game {

RR_REGISTER(UITextObserver3D) { r.Field("textHolder", &UITextObserver3D::textHolder); }

void UITextObserver3D::OnLanguageChanged(const std::string& value) {
    if (engine::TextMesh* t = textHolder.get()) t->text = value;
}

}  // namespace game
