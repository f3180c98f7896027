#include "engine/ui/event_system.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

struct EventSystemState {
    PointerEventData data;
    bool overUI = false;
    bool pressed = false;  // a press this system saw is being held
};

EventSystemState& eventSystemState() {
    static EventSystemState s;
    return s;
}

// Whether a component's class takes I depends on its class alone: asked of the language once
// per class and interface (a small table keyed by the class's type record), the cast itself is
// made only for the components that take it.
template <class I>
I* handlerOf(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        bool takes = false;
    };
    static Entry table[64];
    const std::type_info* type = &typeid(*c);
    const size_t start = (reinterpret_cast<std::uintptr_t>(type) >> 4) & 63;
    for (size_t k = 0; k < 64; ++k) {
        Entry& e = table[(start + k) & 63];
        if (e.type == type) return e.takes ? dynamic_cast<I*>(c) : nullptr;
        if (!e.type) {
            I* cast = dynamic_cast<I*>(c);
            e.type = type;
            e.takes = cast != nullptr;
            return cast;
        }
    }
    return dynamic_cast<I*>(c);  // the table is full: ask every time
}

template <class I>
bool takes(GameObject* go) {
    for (auto& c : go->components())
        if (handlerOf<I>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The first object from `start` up through its parents with a component taking I.
template <class I>
GameObject* handlerFor(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (takes<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls `fn` on every active and enabled component of `go` taking I; whether any did.
template <class I, class F>
bool execute(GameObject* go, F&& fn) {
    if (!go || !go->IsAlive()) return false;
    std::vector<Handle<Component>> receivers;
    for (auto& c : go->components())
        if (handlerOf<I>(c.get())) receivers.emplace_back(c.get());
    bool any = false;
    for (auto& h : receivers) {
        Component* c = h.get();
        // A handler may switch off or destroy what comes after it.
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*handlerOf<I>(c));
        any = true;
    }
    return any;
}

template <class I, class F>
GameObject* executeUp(GameObject* start, F&& fn) {
    GameObject* target = handlerFor<I>(start);
    if (target) execute<I>(target, fn);
    return target;
}

std::vector<GameObject*> chainOf(GameObject* leaf) {
    std::vector<GameObject*> out;
    for (Transform* t = leaf ? leaf->transform() : nullptr; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

// Leaves what the pointer is no longer inside, enters what it newly is, innermost first.
void moveInto(GameObject* target) {
    PointerEventData& d = eventSystemState().data;
    GameObject* current = d.pointerEnter.get();
    if (target == current && (target || d.hovered.empty())) return;
    std::vector<GameObject*> next = chainOf(target);
    std::vector<Handle<GameObject>> old = d.hovered;
    d.pointerEnter = target;
    for (auto& h : old) {
        GameObject* go = h.get();
        if (go && std::find(next.begin(), next.end(), go) == next.end())
            execute<IPointerExitHandler>(go, [&d](IPointerExitHandler& x) { x.OnPointerExit(d); });
    }
    d.hovered.clear();
    for (GameObject* go : next) d.hovered.emplace_back(go);
    for (GameObject* go : next) {
        bool was = std::any_of(old.begin(), old.end(), [go](const Handle<GameObject>& h) { return h.get() == go; });
        if (!was) execute<IPointerEnterHandler>(go, [&d](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    }
}

void press(GameObject* hit) {
    PointerEventData& d = eventSystemState().data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.delta = {0, 0};
    d.rawPointerPress = hit;
    GameObject* pressed = executeUp<IPointerDownHandler>(hit, [&d](IPointerDownHandler& x) { x.OnPointerDown(d); });
    // An object that only clicks still takes the press.
    if (!pressed) pressed = handlerFor<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.pointerDrag = handlerFor<IDragHandler>(hit);
    if (GameObject* drag = d.pointerDrag.get())
        execute<IInitializePotentialDragHandler>(drag, [&d](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(d); });
}

void drag() {
    PointerEventData& d = eventSystemState().data;
    GameObject* target = d.pointerDrag.get();
    if (!target || d.delta == glm::vec2(0.0f)) return;
    if (!d.dragging) {
        float moved = glm::length(d.position - d.pressPosition);
        if (d.useDragThreshold && moved < EventSystem::pixelDragThreshold) return;
        execute<IBeginDragHandler>(target, [&d](IBeginDragHandler& x) { x.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag taken by another object than the press ends the press: no click follows.
    if (d.pointerPress.get() != target) {
        if (GameObject* p = d.pointerPress.get())
            execute<IPointerUpHandler>(p, [&d](IPointerUpHandler& x) { x.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* t = d.pointerDrag.get()) execute<IDragHandler>(t, [&d](IDragHandler& x) { x.OnDrag(d); });
}

void release(GameObject* hit) {
    PointerEventData& d = eventSystemState().data;
    GameObject* pressed = d.pointerPress.get();
    if (pressed) execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& x) { x.OnPointerUp(d); });
    GameObject* clicker = handlerFor<IPointerClickHandler>(hit);
    if (pressed && d.eligibleForClick && clicker == pressed && pressed->IsAlive()) {
        ++d.clickCount;
        execute<IPointerClickHandler>(pressed, [&d](IPointerClickHandler& x) { x.OnPointerClick(d); });
    }
    if (GameObject* t = d.pointerDrag.get(); t && d.dragging)
        execute<IEndDragHandler>(t, [&d](IEndDragHandler& x) { x.OnEndDrag(d); });
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.eligibleForClick = false;
    d.dragging = false;
}

}  // namespace

bool EventSystem::IsPointerOverGameObject() { return eventSystemState().overUI; }

const PointerEventData& EventSystem::pointer() { return eventSystemState().data; }

GameObject* EventSystem::PointerTarget() {
    const bool present = Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    return present ? UI::Raycast(Input::mousePosition()) : nullptr;
}

void EventSystem::Process() { Process(PointerTarget()); }

void EventSystem::Process(GameObject* hit) {
    EventSystemState& s = eventSystemState();
    PointerEventData& d = s.data;
    bool down = Input::GetMouseButtonDown(0);
    bool held = Input::GetMouseButton(0);
    bool up = Input::GetMouseButtonUp(0);
    glm::vec2 pos = Input::mousePosition();
    s.overUI = hit != nullptr;
    d.delta = s.pressed ? pos - d.position : glm::vec2(0.0f);
    d.position = pos;
    d.pointerCurrentRaycast = hit;

    if (down) {
        // A press this system never saw lifted (input was reset) is simply replaced.
        s.pressed = true;
        moveInto(hit);
        press(hit);
    } else if (held && s.pressed) {
        moveInto(hit);
        drag();
    }
    if (up && s.pressed) {
        moveInto(hit);
        release(hit);
        s.pressed = false;
        moveInto(nullptr);
    }
}

void EventSystem::Reset() { eventSystemState() = EventSystemState{}; }

}  // namespace engine
