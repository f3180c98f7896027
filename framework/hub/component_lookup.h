#pragma once
// Reaching components that other folders build by their class name, through the registered
// field and operation tables, so the framework never includes the game or a sibling folder.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/arg.h"

namespace engine {
class Component;
}

namespace framework {

// The first live component of that class, or null (also when the class is not built in).
engine::Component* FindLive(const std::string& className);
// Runs the named operation on `c` (a returned routine is started on it); false when `c` is
// null or has no such operation.
bool CallOp(engine::Component* c, const std::string& op, const engine::Arg& arg = {});
// The named field as JSON, null when absent.
nlohmann::json ReadField(const engine::Component* c, const std::string& field);

}  // namespace framework
