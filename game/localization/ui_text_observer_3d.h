#pragma once
// A 3D text on a world-space panel that follows the language.
#include <vector>

#include "engine/render/components.h"
#include "game/localization/observer.h"

namespace game {

class UITextObserver3D : public Observer {
    RR_COMPONENT(UITextObserver3D, Observer)
public:
    engine::Handle<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;
};

}  // namespace game
