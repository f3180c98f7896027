#pragma once
// A value of any field type as JSON and back, through its codec (for code that already works
// with the JSON library).
#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"

namespace engine {

template <class T>
nlohmann::json FieldToJson(const T& value) {
    nlohmann::json out;
    FieldTraits<T>::Codec().read(&value, out);
    return out;
}

template <class T>
bool FieldFromJson(const nlohmann::json& in, T& value) {
    return FieldTraits<T>::Codec().write(&value, in);
}

// The codec of a type whose traits convert whole values (static ToJson and FromJson), for the
// .cpp file that defines that type's Codec().
template <class T>
const FieldCodec& CodecOfConversions() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) { out = FieldTraits<T>::ToJson(*static_cast<const T*>(value)); },
        [](void* value, const nlohmann::json& in) { return FieldTraits<T>::FromJson(in, *static_cast<T*>(value)); }};
    return codec;
}

}  // namespace engine
