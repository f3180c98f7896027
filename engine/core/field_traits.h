#pragma once
// How a registered field reads as JSON and is written from JSON.
//
// Every field type has a codec: two plain functions over the field's storage. The codecs of the
// built-in types (numbers, text, vectors, quaternions, JSON itself) are compiled once, in
// field_traits.cpp; a handle, an enum or a list composes them here without touching JSON, so a
// component's registration compiles without the JSON library. A type of its own declares
//
//   template <> struct FieldTraits<MyType> { static const FieldCodec& Codec(); };
//
// and defines Codec() in its .cpp file, where the JSON library is included.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;

struct FieldCodec {
    void (*read)(const void* value, nlohmann::json& out);
    // False, with the value untouched, when the JSON does not fit the type.
    bool (*write)(void* value, const nlohmann::json& in);
};

namespace detail {
// Object lookups for handle fields; defined with the world. Candidates are every object of that
// name (active or not) followed by its components, so a field of a component type finds it too.
std::vector<Object*> FieldTargetCandidates(const std::string& name);
std::string ObjectNameForField(const Object* o);

// Codecs of the built-in types; instantiated in field_traits.cpp only.
template <class T>
const FieldCodec& BuiltinCodec();
// An enum is stored and read as its integer value (U is its underlying type).
template <class U>
const FieldCodec& EnumCodec();

// The JSON pieces the composed codecs need, compiled once.
void ReadHandleTarget(const Object* target, nlohmann::json& out);
// The candidate accepted by `accepts` for the name in `in`, or null for a JSON null; false when
// `in` is neither a name nor null, or no object of that name is accepted.
bool FindHandleTarget(const nlohmann::json& in, bool (*accepts)(Object*), Object*& found);
void MakeArray(nlohmann::json& out);
void AppendTo(nlohmann::json& array, const FieldCodec& codec, const void* value);
// The element count of a JSON array; false for anything else.
bool ArraySize(const nlohmann::json& in, size_t& size);
const nlohmann::json& ArrayElement(const nlohmann::json& in, size_t index);

template <class T>
bool Accepts(Object* o) {
    return dynamic_cast<T*>(o) != nullptr;
}
}  // namespace detail

template <class T, class = void>
struct FieldTraits;

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                                       std::is_same_v<T, nlohmann::json>>> {
    static const FieldCodec& Codec() { return detail::BuiltinCodec<T>(); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const FieldCodec& Codec() { return detail::EnumCodec<std::underlying_type_t<T>>(); }
};

template <>
struct FieldTraits<glm::vec2> {
    static const FieldCodec& Codec();
};
template <>
struct FieldTraits<glm::vec3> {
    static const FieldCodec& Codec();
};
template <>
struct FieldTraits<glm::vec4> {
    static const FieldCodec& Codec();
};
template <>
struct FieldTraits<glm::quat> {
    static const FieldCodec& Codec();
};

// References read as the referenced object's name, or null.
template <class T>
struct FieldTraits<Handle<T>> {
    static const FieldCodec& Codec() {
        static const FieldCodec codec{
            [](const void* value, nlohmann::json& out) {
                detail::ReadHandleTarget(static_cast<const Handle<T>*>(value)->object(), out);
            },
            [](void* value, const nlohmann::json& in) {
                Object* found = nullptr;
                if (!detail::FindHandleTarget(in, &detail::Accepts<T>, found)) return false;
                *static_cast<Handle<T>*>(value) = found ? dynamic_cast<T*>(found) : nullptr;
                return true;
            }};
        return codec;
    }
};

// Lists read as arrays; a write takes every element or none.
template <class T>
struct FieldTraits<std::vector<T>> {
    static const FieldCodec& Codec() {
        static const FieldCodec codec{
            [](const void* value, nlohmann::json& out) {
                detail::MakeArray(out);
                const FieldCodec& element = FieldTraits<T>::Codec();
                for (const T& e : *static_cast<const std::vector<T>*>(value)) detail::AppendTo(out, element, &e);
            },
            [](void* value, const nlohmann::json& in) {
                size_t n = 0;
                if (!detail::ArraySize(in, n)) return false;
                const FieldCodec& element = FieldTraits<T>::Codec();
                std::vector<T> result(n);
                for (size_t i = 0; i < n; ++i) {
                    if constexpr (std::is_same_v<T, bool>) {
                        bool b = false;
                        if (!element.write(&b, detail::ArrayElement(in, i))) return false;
                        result[i] = b;
                    } else {
                        if (!element.write(&result[i], detail::ArrayElement(in, i))) return false;
                    }
                }
                *static_cast<std::vector<T>*>(value) = std::move(result);
                return true;
            }};
        return codec;
    }
};

}  // namespace engine
