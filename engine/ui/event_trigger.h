#pragma once
// Pointer events bound by content to operations on target objects (the horn button: down →
// HornAction(true), up → HornAction(false)), or to code listeners.
//
// Like any component taking every pointer event, a trigger stops the events it sits under from
// reaching its parents.
#include <functional>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    BeginDrag = 13,
    EndDrag = 14,
};

// "PointerDown" and the like; false for an unknown name.
bool EventTriggerTypeFromName(const std::string& name, EventTriggerType& out);
const char* EventTriggerTypeName(EventTriggerType t);

class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    RR_COMPONENT(EventTrigger, MonoBehaviour)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    void Add(EventTriggerType type, OpBinding call);
    int AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> fn);

    void OnPointerEnter(const PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(const PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(const PointerEventData& e) override { fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { fire(EventTriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { fire(EventTriggerType::EndDrag, e); }

private:
    Entry& entryFor(EventTriggerType type);
    void fire(EventTriggerType type, const PointerEventData& e);
};

// {"event": name or number, "calls": [...]}; defined in event_trigger.cpp.
template <>
struct FieldTraits<EventTrigger::Entry> {
    static const FieldCodec& Codec();
};

}  // namespace engine
