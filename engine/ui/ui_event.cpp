#include "engine/ui/ui_event.h"

#include "engine/core/class_info.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"

namespace engine::detail {

void InvokeBinding(const OpBinding& b, const Arg& value) {
    GameObject* go = b.target.get();
    // A call whose target was destroyed does nothing, as a call to a missing object would.
    if (!go || go->IsPendingDestroy()) return;
    const Arg& arg = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
    std::vector<Handle<Component>> receivers;
    for (auto& c : go->components())
        if (c->GetClass().FindOp(b.operation)) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        Debug::LogError("UI: " + go->name + " has no operation " + b.operation);
        return;
    }
    for (auto& h : receivers) {
        Component* c = h.get();
        if (!c) continue;
        if (!c->GetClass().FindOp(b.operation)->call(*c, arg))
            Debug::LogError("UI: " + b.operation + " of " + c->GetClass().name + " on " + go->name +
                            " cannot take the bound argument");
    }
}

nlohmann::json ArgToJson(const Arg& arg) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, Handle<GameObject>>) return {{"object", FieldToJson(v)}};
            else return v;
        },
        arg);
}

bool ArgFromJson(const nlohmann::json& j, Arg& out) {
    if (j.is_null()) out = std::monostate{};
    else if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else if (j.is_object() && j.contains("object")) {
        Handle<GameObject> h;
        if (!FieldFromJson(j["object"], h)) return false;
        out = h;
    } else {
        return false;
    }
    return true;
}

}  // namespace engine::detail

namespace engine {
const FieldCodec& FieldTraits<OpBinding>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& b = *static_cast<const OpBinding*>(value);
            out = {{"target", FieldToJson(b.target)}, {"op", b.operation}, {"arg", detail::ArgToJson(b.arg)}};
        },
        [](void* value, const nlohmann::json& j) {
            if (!j.is_object() || !j.contains("op") || !j["op"].is_string()) return false;
            OpBinding b;
            b.operation = j["op"].get<std::string>();
            if (j.contains("target") && !FieldFromJson(j["target"], b.target)) return false;
            if (j.contains("arg") && !detail::ArgFromJson(j["arg"], b.arg)) return false;
            *static_cast<OpBinding*>(value) = std::move(b);
            return true;
        }};
    return codec;
}
}  // namespace engine
