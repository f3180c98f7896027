#pragma once
// Widget events: calls bound by operation name (what content and scene builders set up) and
// listeners added by code.
//
// A bound call names a target object and an operation; it reaches every component of the
// target whose class table has that operation, found by ClassInfo::FindOp, as a named message
// would. Events that carry a value (a slider's float, a toggle's bool, a drop-down's index)
// pass it to calls bound without an argument of their own.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"

namespace engine {

struct OpBinding {
    Handle<GameObject> target;
    std::string operation;
    Arg arg;  // std::monostate: none, or the event's own value when it has one
};

namespace detail {
// Calls the operation on every component of the target that has it; logs content mistakes.
void InvokeBinding(const OpBinding& binding, const Arg& value);
nlohmann::json ArgToJson(const Arg& arg);
// Numbers, bools, strings and null, or {"object": "Name"} for an object argument.
bool ArgFromJson(const nlohmann::json& j, Arg& out);
}  // namespace detail

template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    std::vector<OpBinding> calls;

    UIEvent() = default;
    // Copies (Instantiate) keep the bound calls, not code listeners, which belong to the code
    // that added them to the original.
    UIEvent(const UIEvent& other) : calls(other.calls) {}
    UIEvent& operator=(const UIEvent& other) {
        calls = other.calls;
        return *this;
    }
    // Moves (a container growing) keep everything.
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;

    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddCall(Handle<GameObject> target, std::string operation, Arg arg = {}) {
        calls.push_back({std::move(target), std::move(operation), std::move(arg)});
    }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(A... args) {
        // Copies: a call may add or remove listeners, or destroy the widget holding this event.
        std::vector<OpBinding> bound = calls;
        auto listeners = listeners_;
        Arg value = valueArg(args...);
        for (const OpBinding& b : bound) detail::InvokeBinding(b, value);
        for (auto& l : listeners) l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;

    template <class... V>
    static Arg valueArg(const V&... v) {
        if constexpr (sizeof...(V) == 1 && (std::is_constructible_v<Arg, std::decay_t<V>> && ...)) {
            return Arg(v...);
        } else {
            ((void)v, ...);
            return {};
        }
    }
};

// {"target": name or null, "op": operation, "arg": value}; defined in ui_event.cpp.
template <>
struct FieldTraits<OpBinding> {
    static const FieldCodec& Codec();
};

// An event reads and writes as the list of its bound calls.
template <class... A>
struct FieldTraits<UIEvent<A...>> {
    static const FieldCodec& Codec() {
        static const FieldCodec codec{
            [](const void* value, nlohmann::json& out) {
                FieldTraits<std::vector<OpBinding>>::Codec().read(&static_cast<const UIEvent<A...>*>(value)->calls, out);
            },
            [](void* value, const nlohmann::json& in) {
                return FieldTraits<std::vector<OpBinding>>::Codec().write(&static_cast<UIEvent<A...>*>(value)->calls, in);
            }};
        return codec;
    }
};

}  // namespace engine
