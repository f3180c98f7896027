// The game's start-up scene: the object "PluginManager" with the hub, its shipped settings and
// the framework's components.
#include "content/scenes/startup_scene.h"
#include "engine/core/class_info.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/server_data_handler.h"
#include "tests/framework/hub/hub_test_support.h"

namespace hubtest {
namespace {

TEST_F(HubTest, StartupSceneCarriesTheHubWithItsShippedSettings) {
    ASSERT_TRUE(engine::Settings::LoadFile(engine::CheckoutContentFolder() + "/settings.json"));
    engine::Settings::Set("endpoints.base", "http://127.0.0.1:1234/");
    engine::Application::SetOnline(false);
    engine::SceneManager::AddToBuild(content::kStartupScene, content::BuildStartupScene);
    engine::SceneManager::LoadScene(0);
    Frames(1);

    engine::GameObject* go = engine::GameObject::Find("PluginManager");
    ASSERT_TRUE(go);
    auto* hub = go->GetComponent<framework::PluginManager>();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->NextScene, "Menu");
    EXPECT_FALSE(hub->isPotraitGame);
    EXPECT_EQ(hub->CommonDataURL, "http://127.0.0.1:1234/config/CommonData.json");
    EXPECT_EQ(hub->BaseDataURL, "http://127.0.0.1:1234/config/BaseData.json");
    for (const char* name : {"ServerDataHandler", "InternetHandler", "BridgeManager_Halvex", "MainThread"})
        EXPECT_TRUE(go->GetComponent(name)) << name;
    // Every listed class that is built in sits on the hub object.
    for (const char* name :
         {"GameDataHandler", "HalvexLibHandler_Halvex", "HalvexAdHandler_Halvex", "AdmobHandler_Halvex",
          "EngineAdsHandler_Halvex", "VungleAdHandler_Halvex", "IronSourceHandler", "FacebookAdsHandler",
          "AppLovinAdsHandler", "AnalyticsHandler_Halvex", "FacebookHandler_Halvex", "GooglePlayGamesHandler",
          "TrackInstallsHandler"}) {
        if (engine::FindClass(name)) {
            EXPECT_TRUE(go->GetComponent(name)) << name;
        }
    }
    EXPECT_EQ(framework::PluginManager::Instance.get(), hub);
}

}  // namespace
}  // namespace hubtest
