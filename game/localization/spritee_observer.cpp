#include "game/localization/spritee_observer.h"

#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(SpriteeObserver) { r.Field("targetImg", &SpriteeObserver::targetImg); }

void SpriteeObserver::OnLanguageChanged(const std::string&) {
    const int index = LanguageHandler::CurrentLanguageIndex();
    // A language without its own picture keeps the one shown.
    if (index < 0 || size_t(index) >= sourceSprites.size()) return;
    if (auto* t = targetImg.get()) t->sprite = sourceSprites[size_t(index)];
}

}  // namespace game
