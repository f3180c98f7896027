#include "engine/core/field_traits.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {
namespace detail {
namespace {

// A JSON array of exactly n numbers; anything else is refused rather than thrown on.
bool IsNumberArray(const nlohmann::json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

template <class T>
bool WriteScalar(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number()) out = j.get<double>() != 0;
        else return false;
    } else {
        if (j.is_number()) out = static_cast<T>(j.get<double>());
        else if (j.is_boolean()) out = static_cast<T>(j.get<bool>());
        else return false;
    }
    return true;
}

template <int N, class V>
bool WriteVector(const nlohmann::json& j, V& out) {
    if (!IsNumberArray(j, N)) return false;
    for (int i = 0; i < N; ++i) out[i] = j[size_t(i)].get<float>();
    return true;
}
}  // namespace

template <class T>
const FieldCodec& BuiltinCodec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) { out = *static_cast<const T*>(value); },
        [](void* value, const nlohmann::json& in) { return WriteScalar(in, *static_cast<T*>(value)); }};
    return codec;
}

template const FieldCodec& BuiltinCodec<bool>();
template const FieldCodec& BuiltinCodec<char>();
template const FieldCodec& BuiltinCodec<signed char>();
template const FieldCodec& BuiltinCodec<unsigned char>();
template const FieldCodec& BuiltinCodec<short>();
template const FieldCodec& BuiltinCodec<unsigned short>();
template const FieldCodec& BuiltinCodec<int>();
template const FieldCodec& BuiltinCodec<unsigned>();
template const FieldCodec& BuiltinCodec<long>();
template const FieldCodec& BuiltinCodec<unsigned long>();
template const FieldCodec& BuiltinCodec<long long>();
template const FieldCodec& BuiltinCodec<unsigned long long>();
template const FieldCodec& BuiltinCodec<float>();
template const FieldCodec& BuiltinCodec<double>();
template const FieldCodec& BuiltinCodec<long double>();
template const FieldCodec& BuiltinCodec<std::string>();
template const FieldCodec& BuiltinCodec<nlohmann::json>();

template <class U>
const FieldCodec& EnumCodec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) { out = static_cast<int>(*static_cast<const U*>(value)); },
        [](void* value, const nlohmann::json& in) {
            if (!in.is_number_integer()) return false;
            *static_cast<U*>(value) = static_cast<U>(in.get<int>());
            return true;
        }};
    return codec;
}

template const FieldCodec& EnumCodec<signed char>();
template const FieldCodec& EnumCodec<unsigned char>();
template const FieldCodec& EnumCodec<short>();
template const FieldCodec& EnumCodec<unsigned short>();
template const FieldCodec& EnumCodec<int>();
template const FieldCodec& EnumCodec<unsigned>();
template const FieldCodec& EnumCodec<long>();
template const FieldCodec& EnumCodec<unsigned long>();
template const FieldCodec& EnumCodec<long long>();
template const FieldCodec& EnumCodec<unsigned long long>();

void ReadHandleTarget(const Object* target, nlohmann::json& out) {
    if (!target) out = nullptr;
    else out = ObjectNameForField(target);
}

bool FindHandleTarget(const nlohmann::json& in, bool (*accepts)(Object*), Object*& found) {
    found = nullptr;
    if (in.is_null()) return true;
    if (!in.is_string()) return false;
    for (Object* o : FieldTargetCandidates(in.get<std::string>())) {
        if (accepts(o)) {
            found = o;
            return true;
        }
    }
    return false;
}

void MakeArray(nlohmann::json& out) { out = nlohmann::json::array(); }

void AppendTo(nlohmann::json& array, const FieldCodec& codec, const void* value) {
    nlohmann::json e;
    codec.read(value, e);
    array.push_back(std::move(e));
}

bool ArraySize(const nlohmann::json& in, size_t& size) {
    if (!in.is_array()) return false;
    size = in.size();
    return true;
}

const nlohmann::json& ArrayElement(const nlohmann::json& in, size_t index) { return in[index]; }
}  // namespace detail

const FieldCodec& FieldTraits<glm::vec2>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& v = *static_cast<const glm::vec2*>(value);
            out = {v.x, v.y};
        },
        [](void* value, const nlohmann::json& in) { return detail::WriteVector<2>(in, *static_cast<glm::vec2*>(value)); }};
    return codec;
}

const FieldCodec& FieldTraits<glm::vec3>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& v = *static_cast<const glm::vec3*>(value);
            out = {v.x, v.y, v.z};
        },
        [](void* value, const nlohmann::json& in) { return detail::WriteVector<3>(in, *static_cast<glm::vec3*>(value)); }};
    return codec;
}

const FieldCodec& FieldTraits<glm::vec4>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& v = *static_cast<const glm::vec4*>(value);
            out = {v.x, v.y, v.z, v.w};
        },
        [](void* value, const nlohmann::json& in) { return detail::WriteVector<4>(in, *static_cast<glm::vec4*>(value)); }};
    return codec;
}

// Quaternions read and write as [x, y, z, w].
const FieldCodec& FieldTraits<glm::quat>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& q = *static_cast<const glm::quat*>(value);
            out = {q.x, q.y, q.z, q.w};
        },
        [](void* value, const nlohmann::json& in) {
            if (!detail::IsNumberArray(in, 4)) return false;
            *static_cast<glm::quat*>(value) =
                glm::quat(in[3].get<float>(), in[0].get<float>(), in[1].get<float>(), in[2].get<float>());
            return true;
        }};
    return codec;
}

}  // namespace engine
