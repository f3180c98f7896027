#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
struct SceneManagerState {
    std::vector<Entry> build;
    Scene active{1, "", -1};  // the untitled scene objects go to before any load
    int nextHandle = 2;
    int pending = -1;
};
SceneManagerState& state() {
    static SceneManagerState s;
    return s;
}
}  // namespace

int SceneManager::AddToBuild(const std::string& name, Builder builder) {
    state().build.push_back({name, std::move(builder)});
    return int(state().build.size()) - 1;
}

void SceneManager::ClearBuild() { state().build.clear(); }
int SceneManager::sceneCountInBuildSettings() { return int(state().build.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& b = state().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].name == name) return int(i);
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) {
    auto& b = state().build;
    return index >= 0 && index < int(b.size()) ? b[index].name : std::string();
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    state().pending = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list");
        return false;
    }
    state().pending = buildIndex;
    return true;
}

Scene SceneManager::GetActiveScene() { return state().active; }
bool SceneManager::HasPendingLoad() { return state().pending >= 0; }

void SceneManager::ProcessPendingLoad() {
    SceneManagerState& s = state();
    if (s.pending < 0) return;
    const int index = s.pending;
    s.pending = -1;
    World& world = World::Get();

    Scene old = s.active;
    world.DestroySceneObjects(old.handle);
    sceneUnloaded.Invoke(old);

    Scene next{s.nextHandle++, s.build[index].name, index};
    s.active = next;
    world.SetActiveScene(next.handle);
    world.BeginSceneBuild(next.handle);
    // Copy: a builder may change the build list (tests do).
    Builder builder = s.build[index].builder;
    if (builder) builder();
    world.EndSceneBuild();
    sceneLoaded.Invoke(next, LoadSceneMode::Single);
}

void SceneManager::Reset() {
    SceneManagerState& s = state();
    s.active = Scene{1, "", -1};
    s.nextHandle = 2;
    s.pending = -1;
    World::Get().SetActiveScene(1);
}

}  // namespace engine
