#include "framework/services/service_companions.h"

#include "engine/core/class_info.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/hub/component_lookup.h"

namespace framework {

bool EnsureService(engine::GameObject& go, const std::string& className) {
    if (FindLive(className) || go.GetComponent(className)) return true;
    if (!engine::FindClass(className)) return false;
    engine::Debug::Log("Adding " + className + " to " + go.name);
    return go.AddComponent(className) != nullptr;
}

}  // namespace framework
