#pragma once
// Where a platform service's implementation is installed. The desktop build installs its
// stand-ins at start-up; until then (and in tests that install nothing) a null implementation
// answers, so callers never meet a missing service. Install and Get are for the main thread.
#include <memory>

namespace engine {

template <class T>
class ServiceSlot {
public:
    static T& Get() {
        auto& s = slot();
        if (!s) s = T::MakeNull();
        return *s;
    }
    static std::shared_ptr<T> Shared() {
        Get();
        return slot();
    }
    // nullptr puts the null implementation back.
    static void Install(std::shared_ptr<T> impl) { slot() = std::move(impl); }

private:
    static std::shared_ptr<T>& slot() {
        static std::shared_ptr<T> s;
        return s;
    }
};

}  // namespace engine
