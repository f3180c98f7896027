#include "content/scenes/startup_scene.h"

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"

namespace content {
namespace {
// Says which build started and opens the menu; the service hub takes this scene over once it exists.
class StartupBanner : public engine::MonoBehaviour {
    RR_COMPONENT(StartupBanner, engine::MonoBehaviour)
public:
    void Start() override {
        engine::Debug::Log(engine::Application::productName() + " " + engine::Application::version() + " started");
        // Until the service hub takes this scene over, the game goes straight to its menu.
        engine::SceneManager::LoadScene("Menu");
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
