#include "game/localization/observer.h"

#include "game/localization/language_handler.h"

namespace game {

RR_REGISTER(Observer) {
    r.Field("key", &Observer::key);
    r.Op("Apply", &Observer::Apply);
}

void Observer::OnLanguageChanged(const std::string&) {}

void Observer::Apply() {
    if (!LanguageHandler::HasTable()) return;
    OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

void Observer::OnEnable() {
    LanguageHandler::observers.emplace_back(this);
    // While a scene loads, the loaded event updates every observer at once.
    if (!LanguageHandler::isSceneLoading) Apply();
}

void Observer::OnDisable() {
    std::erase_if(LanguageHandler::observers, [this](const engine::Handle<Observer>& h) {
        return h.get() == this || !h.get();
    });
}

}  // namespace game
