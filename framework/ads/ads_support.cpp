#include "framework/ads/ads_support.h"

#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/server_data_handler.h"

namespace framework::ads {
const BaseData* Config() { return LoadedBaseData(); }

const CommonData* Common() { return LoadedCommonData(); }

void FillFromSettings(std::string& field, const std::string& component, const std::string& name) {
    if (field.empty()) field = engine::Settings::GetString("ads." + component + "." + name);
}

void FillFromSettings(bool& field, const std::string& component, const std::string& name) {
    const std::string key = "ads." + component + "." + name;
    if (engine::Settings::Has(key)) field = engine::Settings::GetBool(key, field);
}

int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }

bool InBaseScene() { return engine::SceneManager::GetActiveScene().name == kBaseScene; }

void LoadFrameworkData() { framework::LoadFrameworkData(); }

}  // namespace framework::ads
