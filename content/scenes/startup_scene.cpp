#include "content/scenes/startup_scene.h"

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"

namespace content {
namespace {
// Says which build started and opens the menu; the service hub takes this scene over once it exists.
class StartupBanner : public engine::MonoBehaviour {
    RR_COMPONENT(StartupBanner, engine::MonoBehaviour)
public:
    void Start() override {
        engine::Debug::Log(engine::Application::productName() + " " + engine::Application::version() + " started");
        // Until the service hub takes this scene over, the game goes straight to its menu. Tests of
        // the start-up scene itself stay here with an empty "startup.nextScene".
        const std::string next = engine::Settings::GetString("startup.nextScene", "Menu");
        if (!next.empty()) engine::SceneManager::LoadScene(next);
    }
};
}  // namespace
}  // namespace content

namespace content {
namespace {
RR_REGISTER(StartupBanner) {}
}  // namespace

void BuildStartupScene() {
    engine::GameObject* go = engine::GameObject::Create("Startup");
    go->AddComponent<StartupBanner>();
}

}  // namespace content
