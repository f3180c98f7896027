#include "content/scenes/startup_scene.h"

#include "engine/core/class_info.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "framework/services/endpoints.h"
#include "framework/hub/plugin_manager.h"

namespace content {
namespace {

// The framework's services on the hub object, in the order they are listed for it. A class
// that is not built in is skipped with a log line, so the hub starts with what there is.
const char* const kServices[] = {
    "ServerDataHandler",     "InternetHandler",         "GameDataHandler",        "HalvexLibHandler_Halvex",
    "HalvexAdHandler_Halvex", "AdmobHandler_Halvex",     "EngineAdsHandler_Halvex", "VungleAdHandler_Halvex",
    "IronSourceHandler",     "FacebookAdsHandler",      "AppLovinAdsHandler",     "AnalyticsHandler_Halvex",
    "FacebookHandler_Halvex", "GooglePlayGamesHandler", "TrackInstallsHandler",   "BridgeManager_Halvex",
    "MainThread",
};

// Writes the settings object `values` onto the component's registered fields, by field name.
void ApplyFields(engine::Component& c, const nlohmann::json& values) {
    if (!values.is_object()) return;
    for (auto& [key, value] : values.items()) {
        const engine::FieldInfo* f = c.GetClass().FindField(key);
        if (!f || !f->set(c, value)) engine::Debug::LogError(c.GetClass().name + "." + key + " not set from settings");
    }
}

}  // namespace

void BuildStartupScene() {
    engine::Debug::Log(engine::Application::productName() + " " + engine::Application::version() + " started");
    engine::GameObject* go = engine::GameObject::Create("PluginManager");
    auto* hub = go->AddComponent<framework::PluginManager>();
    // Empty settings follow the endpoint addresses.
    hub->CommonDataURL = engine::Settings::GetString("hub.CommonDataURL");
    if (hub->CommonDataURL.empty()) hub->CommonDataURL = framework::Endpoints::CommonData();
    hub->BaseDataURL = engine::Settings::GetString("hub.BaseDataURL");
    if (hub->BaseDataURL.empty()) hub->BaseDataURL = framework::Endpoints::BaseData();
    hub->NextScene = engine::Settings::GetString("hub.NextScene", "Menu");
    hub->isPotraitGame = engine::Settings::GetBool("hub.isPotraitGame", false);
    for (const char* name : kServices) {
        if (!engine::FindClass(name)) {
            engine::Debug::Log(std::string("Start-up scene: ") + name + " is not built in; skipped");
            continue;
        }
        if (engine::Component* c = go->AddComponent(name))
            ApplyFields(*c, engine::Settings::Get(std::string("components.") + name));
    }
}

}  // namespace content
