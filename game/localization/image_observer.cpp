#include "game/localization/image_observer.h"

#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(ImageObserver) { r.Field("targetImg", &ImageObserver::targetImg); }

void ImageObserver::OnLanguageChanged(const std::string&) {
    const int index = LanguageHandler::CurrentLanguageIndex();
    // A language without its own picture keeps the one shown.
    if (index < 0 || size_t(index) >= sourceSprites.size()) return;
    if (auto* t = targetImg.get()) t->sprite = sourceSprites[size_t(index)];
}

}  // namespace game
