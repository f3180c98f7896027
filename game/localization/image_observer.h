#pragma once
// A screen picture with one version per language (the picture of the current language index).
#include <vector>

#include "engine/ui/image.h"
#include "game/localization/observer.h"

namespace game {

class ImageObserver : public Observer {
    RR_COMPONENT(ImageObserver, Observer)
public:
    engine::Handle<engine::Image> targetImg;
    std::vector<engine::Sprite> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
};

}  // namespace game
