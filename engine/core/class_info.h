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
#include <cstring>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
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

// Where a registered member is: the member pointer kept as bytes, read back by the handler
// instantiated for its class and type. Handlers are plain functions, one per class and member
// type (not one per field), so a class's table costs little code.
struct MemberSlot {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <class P>
    static MemberSlot Of(P pointer) {
        static_assert(sizeof(P) <= sizeof(bytes) && std::is_trivially_copyable_v<P>);
        MemberSlot slot;
        std::memcpy(slot.bytes, &pointer, sizeof(P));
        return slot;
    }
    template <class P>
    P As() const {
        P pointer;
        std::memcpy(&pointer, bytes, sizeof(P));
        return pointer;
    }
};

struct FieldInfo {
    using ReadFn = void (*)(const FieldInfo&, const Component&, nlohmann::json& out);
    using WriteFn = bool (*)(const FieldInfo&, Component&, const nlohmann::json&);

    std::string name;
    ReadFn reader = nullptr;
    // False, with the field untouched, when the JSON does not fit its type.
    WriteFn writer = nullptr;
    MemberSlot member;  // the data member of a plain field

    void read(const Component& c, nlohmann::json& out) const { reader(*this, c, out); }
    bool write(Component& c, const nlohmann::json& in) const { return writer(*this, c, in); }
    nlohmann::json get(const Component& c) const;
    bool set(Component& c, const nlohmann::json& value) const;
};

struct OpInfo {
    using CallFn = bool (*)(const OpInfo&, Component&, const Arg&);

    std::string name;
    int arity = 0;
    CallFn invoke = nullptr;
    MemberSlot method;

    // Returns false when the argument could not be converted to the parameter type.
    bool call(Component& c, const Arg& arg) const { return invoke(*this, c, arg); }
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
    Component* (*addTo)(class GameObject&) = nullptr;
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

// Table entries, added out of line so that a registration is a list of plain calls.
void AddField(ClassInfo& info, std::string_view name, FieldInfo::ReadFn reader, FieldInfo::WriteFn writer,
              const MemberSlot& member);
void AddOp(ClassInfo& info, std::string_view name, int arity, OpInfo::CallFn invoke, const MemberSlot& method);
// The writer of a read-only field: refuses every value.
bool WriteNothing(const FieldInfo&, Component&, const nlohmann::json&);

// The handlers a class's table points at. A getter or setter given to Computed/Property is a
// lambda without captures, made afresh from its type (C++20 lets one be default-constructed).
template <class C>
struct Handlers {
    template <class M>
    static void ReadMember(const FieldInfo& f, const Component& c, nlohmann::json& out) {
        FieldTraits<M>::Codec().read(&(static_cast<const C&>(c).*f.member.As<M C::*>()), out);
    }
    template <class M>
    static bool WriteMember(const FieldInfo& f, Component& c, const nlohmann::json& in) {
        return FieldTraits<M>::Codec().write(&(static_cast<C&>(c).*f.member.As<M C::*>()), in);
    }
    template <class V, class Get>
    static void ReadGetter(const FieldInfo&, const Component& c, nlohmann::json& out) {
        const V value = Get{}(static_cast<const C&>(c));
        FieldTraits<V>::Codec().read(&value, out);
    }
    template <class V, class Set>
    static bool WriteSetter(const FieldInfo&, Component& c, const nlohmann::json& in) {
        V value{};
        if (!FieldTraits<V>::Codec().write(&value, in)) return false;
        Set{}(static_cast<C&>(c), value);
        return true;
    }
    template <class R>
    static bool Call0(const OpInfo& op, Component& c, const Arg&) {
        auto method = op.method.As<R (C::*)()>();
        if constexpr (std::is_void_v<R>) {
            (static_cast<C&>(c).*method)();
        } else {
            HandleReturn(c, (static_cast<C&>(c).*method)());
        }
        return true;
    }
    template <class R, class P>
    static bool Call1(const OpInfo& op, Component& c, const Arg& arg) {
        auto method = op.method.As<R (C::*)(P)>();
        std::remove_cvref_t<P> value{};
        if (!ConvertArg(arg, value)) return false;
        if constexpr (std::is_void_v<R>) {
            (static_cast<C&>(c).*method)(value);
        } else {
            HandleReturn(c, (static_cast<C&>(c).*method)(value));
        }
        return true;
    }
    static Component* AddTo(GameObject& go) { return AddComponentTo<C>(go); }
};

// Getters and setters are made from their type alone.
template <class F>
concept Stateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;
}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M>
    ClassBuilder& Field(std::string_view name, M C::*member) {
        detail::AddField(info_, name, &detail::Handlers<C>::template ReadMember<M>,
                         &detail::Handlers<C>::template WriteMember<M>, MemberSlot::Of(member));
        return *this;
    }

    // A read-only computed field (reported, never written).
    template <detail::Stateless F>
    ClassBuilder& Computed(std::string_view name, F) {
        using V = std::decay_t<std::invoke_result_t<F, const C&>>;
        using Stored = std::conditional_t<std::is_same_v<V, const char*> || std::is_same_v<V, char*>,
                                          std::string, V>;
        detail::AddField(info_, name, &detail::Handlers<C>::template ReadGetter<Stored, F>,
                         &detail::WriteNothing, {});
        return *this;
    }

    // A field kept elsewhere than in a member of its own (a record the class holds), read and
    // written through the class: getter(const C&) -> V, setter(C&, V).
    template <class V, detail::Stateless Get, detail::Stateless Set>
    ClassBuilder& Property(std::string_view name, Get, Set) {
        detail::AddField(info_, name, &detail::Handlers<C>::template ReadGetter<V, Get>,
                         &detail::Handlers<C>::template WriteSetter<V, Set>, {});
        return *this;
    }

    template <class R>
    ClassBuilder& Op(std::string_view name, R (C::*method)()) {
        detail::AddOp(info_, name, 0, &detail::Handlers<C>::template Call0<R>, MemberSlot::Of(method));
        return *this;
    }

    template <class R, class P>
    ClassBuilder& Op(std::string_view name, R (C::*method)(P)) {
        detail::AddOp(info_, name, 1, &detail::Handlers<C>::template Call1<R, P>, MemberSlot::Of(method));
        return *this;
    }

    template <class Fn>
    static const ClassInfo& Make(const char* name, const ClassInfo* base, Fn&& fill) {
        static ClassInfo info;
        info.name = name;
        info.base = base;
        info.frameCalls = detail::FrameCallsOf<C>();
        if constexpr (!std::is_abstract_v<C>) {
            info.addTo = &detail::Handlers<C>::AddTo;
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
