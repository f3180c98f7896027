#include "framework/hub/component_lookup.h"

#include <nlohmann/json.hpp>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace framework {

engine::Component* FindLive(const std::string& className) {
    if (!engine::FindClass(className)) return nullptr;
    engine::Component* c = engine::World::Get().FindComponentByClass(className, false);
    if (c && c->IsPendingDestroy()) return nullptr;
    return c;
}

bool CallOp(engine::Component* c, const std::string& op, const engine::Arg& arg) {
    if (!c) return false;
    const engine::OpInfo* info = c->GetClass().FindOp(op);
    if (!info) {
        engine::Debug::LogError(c->GetClass().name + " has no operation " + op);
        return false;
    }
    return info->call(*c, arg);
}

nlohmann::json ReadField(const engine::Component* c, const std::string& field) {
    if (!c) return nullptr;
    const engine::FieldInfo* info = c->GetClass().FindField(field);
    if (!info) return nullptr;
    return info->get(*c);
}

}  // namespace framework
