#pragma once
// Routes the primary pointer (the mouse, which is also touch 0) to the widgets of the active
// canvases, once per frame in the world's input hook (UI::Install).
//
// The primary pointer behaves as a finger: it is over something only while it is pressed (and
// in the frame it is lifted). A press enters the widget under it, moving while pressed enters
// and leaves widgets, and lifting sends up, click (when lifted over the widget that took the
// press and no drag began), end of drag, then leaves everything. Only the top widget under the
// pointer is hit: a widget over another blocks it, and a drag that starts on one widget belongs
// to that widget alone.
#include <glm/glm.hpp>

#include "engine/ui/pointer_events.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    // Whether the pointer is over a raycast-target widget of an active canvas, as the event
    // system saw it this frame. Game code that reads the pointer directly (3D controls, touch
    // cameras) asks this to leave presses on the UI alone.
    static bool IsPointerOverGameObject();
    static const PointerEventData& pointer();
    static inline float pixelDragThreshold = 10.0f;

    // One frame of pointer routing (the UI input hook calls it after Input::BeginFrame).
    static void Process();
    // The same with the hit test already made: `hit` is what PointerTarget() gave this frame,
    // with nothing run between the two.
    static void Process(GameObject* hit);
    // The widget under the pointer while it is down or just lifted (else none).
    static GameObject* PointerTarget();
    // Forgets the pointer without sending anything (tests, a world reset).
    static void Reset();
};

}  // namespace engine
