/*
 * Links the quality drop-down, the stored choice and the renderer's level. ApplyStored has to run
 * before Awake for the list to open on the stored choice, since Awake takes the renderer's current
 * level; SelectQuality then changes renderer and store together.
 */
#include "game/progression/graphics_quality.h"

#include "engine/platform/settings.h"
#include "engine/render/quality_settings.h"
#include "engine/storage/player_prefs.h"

namespace game {

RR_REGISTER(GraphicsQuality) {
    r.Field("dropDownListQuality", &GraphicsQuality::dropDownListQuality);
    r.Op("SelectQuality", &GraphicsQuality::SelectQuality);
}

void GraphicsQuality::ApplyStored() {
    const int fallback = engine::Settings::GetInt("graphics.quality", engine::QualitySettings::Medium);
    engine::QualitySettings::SetLevel(engine::PlayerPrefs::GetInt(kStoreKey, fallback));
}

void GraphicsQuality::Awake() {
    engine::Dropdown* d = dropDownListQuality.get();
    if (!d) return;
    d->ClearOptions();
    std::vector<std::string> names;
    // Added in level order, so an option's index is its level number, which SelectQuality relies
    // on.
    for (int i = 0; i < engine::QualitySettings::kLevelCount; ++i) names.push_back(engine::QualitySettings::Name(i));
    d->AddOptions(names);
    d->SetValueWithoutNotify(engine::QualitySettings::level());
}

void GraphicsQuality::SelectQuality() {
    engine::Dropdown* d = dropDownListQuality.get();
    if (!d || d->value < 0 || d->value >= engine::QualitySettings::kLevelCount) return;
    engine::QualitySettings::SetLevel(d->value);
    engine::PlayerPrefs::SetInt(kStoreKey, d->value);
}

}  // namespace game
