#pragma once
// A scene sprite with one version per language (the picture of the current language index).
#include <vector>

#include "engine/render/components.h"
#include "game/localization/observer.h"

namespace game {

class SpriteeObserver : public Observer {
    RR_COMPONENT(SpriteeObserver, Observer)
public:
    engine::Handle<engine::SpriteRenderer> targetImg;
    std::vector<engine::Sprite> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
};

}  // namespace game
