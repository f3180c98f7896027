#pragma once
// Per-class table of registered fields and named operations.
//
// One table serves named messages, Invoke by name, buttons bound by name in content, scene
// builders that set fields from JSON and the scenario runner's field reads and writes.
//
//   class Timer : public engine::MonoBehaviour {
//       RR_COMPONENT(Timer, engine::MonoBehaviour)
//   public:
//       float timeLeft = 0;
//       void Tick();
//   };
//   RR_REGISTER(Timer) { r.Field("timeLeft", &Timer::timeLeft); r.Op("Tick", &Timer::Tick); }
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/field_traits.h"

namespace engine {

class Component;
class MonoBehaviour;
class Routine;

// The per-frame calls a behaviour class overrides; the world calls only those.
enum FrameCall : unsigned {
    kCallsFixedUpdate = 1,
    kCallsUpdate = 2,
    kCallsLateUpdate = 4,
    kCallsOnGUI = 8,
    kCallsAll = 15,
};

struct FieldInfo {
    std::string name;
    std::function<void(const Component&, nlohmann::json& out)> read;
    // False, with the field untouched, when the JSON does not fit its type.
    std::function<bool(Component&, const nlohmann::json&)> write;

    nlohmann::json get(const Component& c) const;
    bool set(Component& c, const nlohmann::json& value) const;
};

struct OpInfo {
    std::string name;
    int arity = 0;
    // Returns false when the argument could not be converted to the parameter type.
    std::function<bool(Component&, const Arg&)> call;
};

class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, OpInfo> ops;

    const OpInfo* FindOp(const std::string& op) const;
    const FieldInfo* FindField(const std::string& field) const;
    // Fields of this class and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    bool IsA(const ClassInfo& other) const;
    unsigned frameCalls = kCallsAll;  // FrameCall bits

    // Factory used by builders that add components by class name.
    std::function<Component*(class GameObject&)> addTo;
};

// Every registered class, by name.
const ClassInfo* FindClass(const std::string& name);
void RegisterClass(const ClassInfo& info);
std::vector<const ClassInfo*> AllClasses();

namespace detail {
template <class C>
Component* AddComponentTo(GameObject& go);  // defined in game_object.h

// Whether C (or a class between it and MonoBehaviour) overrides the per-frame call: the address
// of a call nobody overrides is a member of MonoBehaviour itself. One that cannot be named
// here (private, overloaded) counts as overridden.
#define RR_FRAME_CALL(Call, Bit)                                                       \
    if constexpr (requires { &C::Call; }) {                                            \
        if (!std::is_same_v<decltype(&C::Call), void (MonoBehaviour::*)()>) bits |= Bit; \
    } else {                                                                           \
        bits |= Bit;                                                                   \
    }
template <class C>
unsigned FrameCallsOf() {
    unsigned bits = 0;
    RR_FRAME_CALL(FixedUpdate, kCallsFixedUpdate)
    RR_FRAME_CALL(Update, kCallsUpdate)
    RR_FRAME_CALL(LateUpdate, kCallsLateUpdate)
    RR_FRAME_CALL(OnGUI, kCallsOnGUI)
    return bits;
}
#undef RR_FRAME_CALL

// Starts a routine returned by an operation on the component's owner (a message to a method
// that returns a routine starts it, as the engine the logic was written for does).
void StartReturnedRoutine(Component& c, Routine&& routine);

template <class R>
void HandleReturn(Component& c, R&& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) {
        StartReturnedRoutine(c, std::move(value));
    } else {
        (void)c;
        (void)value;
    }
}
}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M>
    ClassBuilder& Field(const std::string& name, M C::*member) {
        info_.fields.push_back(FieldInfo{
            name,
            [member](const Component& c, nlohmann::json& out) {
                FieldTraits<M>::Codec().read(&(static_cast<const C&>(c).*member), out);
            },
            [member](Component& c, const nlohmann::json& j) {
                return FieldTraits<M>::Codec().write(&(static_cast<C&>(c).*member), j);
            }});
        return *this;
    }

    // A read-only computed field (reported, never written).
    template <class F>
    ClassBuilder& Computed(const std::string& name, F getter) {
        info_.fields.push_back(FieldInfo{
            name,
            [getter](const Component& c, nlohmann::json& out) {
                using V = std::decay_t<decltype(getter(static_cast<const C&>(c)))>;
                if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
                    const std::string value = getter(static_cast<const C&>(c));
                    FieldTraits<std::string>::Codec().read(&value, out);
                } else {
                    const V value = getter(static_cast<const C&>(c));
                    FieldTraits<V>::Codec().read(&value, out);
                }
            },
            [](Component&, const nlohmann::json&) { return false; }});
        return *this;
    }

    // A field kept elsewhere than in a member of its own (a record the class holds), read and
    // written through the class: getter(const C&) -> V, setter(C&, V).
    template <class V, class Get, class Set>
    ClassBuilder& Property(const std::string& name, Get getter, Set setter) {
        info_.fields.push_back(FieldInfo{
            name,
            [getter](const Component& c, nlohmann::json& out) {
                const V value = getter(static_cast<const C&>(c));
                FieldTraits<V>::Codec().read(&value, out);
            },
            [setter](Component& c, const nlohmann::json& j) {
                V value{};
                if (!FieldTraits<V>::Codec().write(&value, j)) return false;
                setter(static_cast<C&>(c), value);
                return true;
            }});
        return *this;
    }

    template <class R>
    ClassBuilder& Op(const std::string& name, R (C::*method)()) {
        info_.ops[name] = OpInfo{name, 0, [method](Component& c, const Arg&) {
                                     if constexpr (std::is_void_v<R>) {
                                         (static_cast<C&>(c).*method)();
                                     } else {
                                         detail::HandleReturn(c, (static_cast<C&>(c).*method)());
                                     }
                                     return true;
                                 }};
        return *this;
    }

    template <class R, class P>
    ClassBuilder& Op(const std::string& name, R (C::*method)(P)) {
        info_.ops[name] = OpInfo{name, 1, [method](Component& c, const Arg& arg) {
                                     std::remove_cvref_t<P> value{};
                                     if (!detail::ConvertArg(arg, value)) return false;
                                     if constexpr (std::is_void_v<R>) {
                                         (static_cast<C&>(c).*method)(value);
                                     } else {
                                         detail::HandleReturn(c, (static_cast<C&>(c).*method)(value));
                                     }
                                     return true;
                                 }};
        return *this;
    }

    template <class Fn>
    static const ClassInfo& Make(const char* name, const ClassInfo* base, Fn&& fill) {
        static ClassInfo info;
        info.name = name;
        info.base = base;
        info.frameCalls = detail::FrameCallsOf<C>();
        if constexpr (!std::is_abstract_v<C>) {
            info.addTo = [](GameObject& go) -> Component* { return detail::AddComponentTo<C>(go); };
        }
        ClassBuilder b(info);
        fill(b);
        RegisterClass(info);
        return info;
    }

private:
    ClassInfo& info_;
};

}  // namespace engine

// Inside the class body, first thing. Declares the class table and the copy used by Instantiate.
#define RR_COMPONENT(Class, Base)                                                     \
public:                                                                               \
    using BaseClass = Base;                                                           \
    using SelfClass = Class;                                                          \
    static const ::engine::ClassInfo& StaticClass();                                  \
    const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }    \
    std::unique_ptr<::engine::Component> CloneComponent() const override {            \
        return std::make_unique<Class>(*this);                                        \
    }                                                                                 \
                                                                                      \
private:

// In the class's .cpp file, followed by the body that fills the table through `r`.
#define RR_REGISTER(Class)                                                                  \
    static void rr_fill_##Class(::engine::ClassBuilder<Class>& r);                          \
    const ::engine::ClassInfo& Class::StaticClass() {                                       \
        static const ::engine::ClassInfo& info = ::engine::ClassBuilder<Class>::Make(       \
            #Class, &Class::BaseClass::StaticClass(),                                       \
            [](::engine::ClassBuilder<Class>& b) { rr_fill_##Class(b); });                  \
        return info;                                                                        \
    }                                                                                       \
    [[maybe_unused]] static const bool rr_registered_##Class = (Class::StaticClass(), true); \
    static void rr_fill_##Class([[maybe_unused]] ::engine::ClassBuilder<Class>& r)
