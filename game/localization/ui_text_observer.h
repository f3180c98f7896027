#pragma once
// A screen text that follows the language.
#include <vector>

#include "engine/ui/text.h"
#include "game/localization/observer.h"

namespace game {

class UITextObserver : public Observer {
    RR_COMPONENT(UITextObserver, Observer)
public:
    engine::Handle<engine::Text> textHolder;
    void OnLanguageChanged(const std::string& value) override;
};

}  // namespace game
