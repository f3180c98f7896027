#include "framework/ads/ads_support.h"

#include <atomic>
#include <thread>

#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/main_thread.h"
#include "framework/hub/server_data_handler.h"

namespace framework::ads {
namespace {
std::atomic<std::thread::id> mainThreadId{};
}

const BaseData* Config() { return LoadedBaseData(); }

const CommonData* Common() { return LoadedCommonData(); }

void FillFromSettings(std::string& field, const std::string& component, const std::string& name) {
    if (field.empty()) field = engine::Settings::GetString("ads." + component + "." + name);
}

void FillFromSettings(bool& field, const std::string& component, const std::string& name) {
    const std::string key = "ads." + component + "." + name;
    if (engine::Settings::Has(key)) field = engine::Settings::GetBool(key, field);
}

void NoteMainThread() { mainThreadId.store(std::this_thread::get_id()); }

void OnMain(std::function<void()> fn) {
    if (!fn) return;
    if (std::this_thread::get_id() == mainThreadId.load()) {
        fn();
        return;
    }
    MainThread::Call(Func(std::move(fn)));
}

int ActiveBuildIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }

bool InBaseScene() { return engine::SceneManager::GetActiveScene().name == kBaseScene; }

void LoadFrameworkData() { framework::LoadFrameworkData(); }

}  // namespace framework::ads
