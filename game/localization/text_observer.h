#pragma once
// A 3D text that follows the language.
#include <vector>

#include "engine/render/components.h"
#include "game/localization/observer.h"

namespace game {

class TextObserver : public Observer {
    RR_COMPONENT(TextObserver, Observer)
public:
    engine::Handle<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;
};

}  // namespace game
