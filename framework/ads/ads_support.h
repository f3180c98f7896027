#pragma once
// What the ad adapters share: the hub's configuration, SDK ids from the settings, and the hop
// from an SDK's callback thread onto the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "framework/hub/on_main.h"

namespace framework {

struct BaseData;
struct CommonData;

namespace ads {

// The loaded remote configuration, or null (offline start, not yet loaded).
const BaseData* Config();
const CommonData* Common();

// Fills `field` from the setting "ads.<component>.<name>" when the scene left it empty.
void FillFromSettings(std::string& field, const std::string& component, const std::string& name);
void FillFromSettings(bool& field, const std::string& component, const std::string& name);

// The main-thread hop every SDK answer takes (framework/hub/on_main.h).
using framework::NoteMainThread;
using framework::OnMain;
template <class T>
using Weak = framework::Weak<T>;

// The active scene's build index (0 the start-up scene, 1 "BaseScene").
int ActiveBuildIndex();
// Whether the active scene is "BaseScene" (kBaseScene of the hub).
bool InBaseScene();
// Asks the framework's data file to load (the saved data every way into the game needs).
void LoadFrameworkData();

}  // namespace ads
}  // namespace framework
