#pragma once
// Services that only work together with others on the hub object: a service adds the ones it
// needs when the object was built without them, so the hub's list of services can stay short.
#include <string>

namespace engine {
class GameObject;
}

namespace framework {

// Adds a component of that class to `go` unless one is live anywhere; false when the class is
// not built in.
bool EnsureService(engine::GameObject& go, const std::string& className);

}  // namespace framework
