#include "engine/ui/event_trigger.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/field_json.h"

namespace engine {

RR_REGISTER(EventTrigger) { r.Field("triggers", &EventTrigger::triggers); }

namespace {
struct TypeName {
    EventTriggerType type;
    const char* name;
};
constexpr TypeName kNames[] = {
    {EventTriggerType::PointerEnter, "PointerEnter"}, {EventTriggerType::PointerExit, "PointerExit"},
    {EventTriggerType::PointerDown, "PointerDown"},   {EventTriggerType::PointerUp, "PointerUp"},
    {EventTriggerType::PointerClick, "PointerClick"}, {EventTriggerType::Drag, "Drag"},
    {EventTriggerType::BeginDrag, "BeginDrag"},       {EventTriggerType::EndDrag, "EndDrag"},
};
}  // namespace

bool EventTriggerTypeFromName(const std::string& name, EventTriggerType& out) {
    for (const TypeName& t : kNames)
        if (name == t.name) {
            out = t.type;
            return true;
        }
    return false;
}

const char* EventTriggerTypeName(EventTriggerType type) {
    for (const TypeName& t : kNames)
        if (t.type == type) return t.name;
    return "";
}

EventTrigger::Entry& EventTrigger::entryFor(EventTriggerType type) {
    for (Entry& e : triggers)
        if (e.eventID == type) return e;
    triggers.push_back(Entry{type, {}});
    return triggers.back();
}

void EventTrigger::Add(EventTriggerType type, OpBinding call) { entryFor(type).callback.calls.push_back(std::move(call)); }

int EventTrigger::AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> fn) {
    return entryFor(type).callback.AddListener(std::move(fn));
}

void EventTrigger::fire(EventTriggerType type, const PointerEventData& e) {
    // By index: a call may add entries. Invoke works from its own copies, so the entry may move.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

const FieldCodec& FieldTraits<EventTrigger::Entry>::Codec() {
    static const FieldCodec codec{
        [](const void* value, nlohmann::json& out) {
            const auto& e = *static_cast<const EventTrigger::Entry*>(value);
            out = {{"event", EventTriggerTypeName(e.eventID)}, {"calls", FieldToJson(e.callback.calls)}};
        },
        [](void* value, const nlohmann::json& j) {
            if (!j.is_object() || !j.contains("event")) return false;
            EventTrigger::Entry e;
            if (j["event"].is_string()) {
                if (!EventTriggerTypeFromName(j["event"].get<std::string>(), e.eventID)) return false;
            } else if (j["event"].is_number_integer()) {
                e.eventID = static_cast<EventTriggerType>(j["event"].get<int>());
                if (std::string(EventTriggerTypeName(e.eventID)).empty()) return false;
            } else {
                return false;
            }
            if (j.contains("calls") && !FieldFromJson(j["calls"], e.callback.calls)) return false;
            *static_cast<EventTrigger::Entry*>(value) = std::move(e);
            return true;
        }};
    return codec;
}

}  // namespace engine
