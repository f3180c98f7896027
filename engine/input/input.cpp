#include "engine/input/input.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {

using Event = InputEvent;

struct TouchState {
    Touch touch;
    bool movedThisFrame = false;
};

struct InputState {
    std::deque<Event> queue;
    std::map<int, TouchState> active;  // by finger id
    std::vector<Touch> frameTouches;
    bool button[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    glm::vec2 mouse{0.0f};
    std::set<std::string> keys, keysDown, keysUp;
    std::set<std::string> pad, padDown, padUp;
    std::map<std::string, float> axes;
    std::set<std::string> keysUsed;  // pressed this frame and already answered by someone
    std::function<void(const InputEvent&)> tap;
    bool locked = false;
};

const std::set<std::string>& padButtonNames() {
    static const std::set<std::string> names = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                                "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
    return names;
}

const std::set<std::string>& padAxisNames() {
    static const std::set<std::string> names = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
    return names;
}

InputState& inputState() {
    static InputState s;
    return s;
}

bool validButton(int b) { return b >= 0 && b < 3; }

// A key's or pad button's press or release: it counts only where it changes the held state, and
// marks the name as edged this frame.
void applyButtonEdge(const Event& e, std::set<std::string>& held, std::set<std::string>& down,
                     std::set<std::string>& up, std::set<std::string>& edged) {
    if (e.down == (held.count(e.key) != 0)) return;
    if (e.down) {
        held.insert(e.key);
        down.insert(e.key);
    } else {
        held.erase(e.key);
        up.insert(e.key);
    }
    edged.insert(e.key);
}

void queue(const Event& e) {
    if (!inputState().locked) inputState().queue.push_back(e);
}

}  // namespace

int Input::touchCount() { return int(inputState().frameTouches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = inputState().frameTouches;
    if (index < 0 || index >= int(t.size())) return Touch{};
    return t[index];
}

const std::vector<Touch>& Input::touches() { return inputState().frameTouches; }

bool Input::GetMouseButtonDown(int b) { return validButton(b) && inputState().down[b]; }
bool Input::GetMouseButton(int b) { return validButton(b) && inputState().button[b]; }
bool Input::GetMouseButtonUp(int b) { return validButton(b) && inputState().up[b]; }
glm::vec2 Input::mousePosition() { return inputState().mouse; }
bool Input::GetKeyDown(const std::string& k) { return inputState().keysDown.count(k) != 0; }
void Input::UseKeyDown(const std::string& k) {
    if (inputState().keysDown.count(k)) inputState().keysUsed.insert(k);
}
bool Input::GetKeyDownUnused(const std::string& k) { return inputState().keysDown.count(k) != 0 && inputState().keysUsed.count(k) == 0; }
bool Input::GetKey(const std::string& k) { return inputState().keys.count(k) != 0; }
bool Input::GetKeyUp(const std::string& k) { return inputState().keysUp.count(k) != 0; }
bool Input::GetPadButtonDown(const std::string& b) { return inputState().padDown.count(b) != 0; }
bool Input::GetPadButton(const std::string& b) { return inputState().pad.count(b) != 0; }
bool Input::GetPadButtonUp(const std::string& b) { return inputState().padUp.count(b) != 0; }
float Input::GetPadAxis(const std::string& a) {
    auto it = inputState().axes.find(a);
    return it == inputState().axes.end() ? 0.0f : it->second;
}
bool Input::IsPadButtonName(const std::string& name) { return padButtonNames().count(name) != 0; }
bool Input::IsPadAxisName(const std::string& name) { return padAxisNames().count(name) != 0; }

bool Input::anyKeyDown() { return !inputState().keysDown.empty() || inputState().down[0] || inputState().down[1] || inputState().down[2]; }

void Input::InjectTouch(int id, TouchPhase phase, glm::vec2 position) {
    Event e;
    e.kind = Event::TouchEv;
    e.id = id;
    e.phase = phase;
    e.pos = position;
    queue(e);
}

void Input::InjectPointer(int button, bool down, glm::vec2 position) {
    Event e;
    e.kind = Event::PointerButton;
    e.id = button;
    e.down = down;
    e.pos = position;
    queue(e);
}

void Input::InjectPointerMove(glm::vec2 position) {
    Event e;
    e.kind = Event::PointerMove;
    e.pos = position;
    queue(e);
}

void Input::InjectKey(const std::string& key, bool down) {
    Event e;
    e.kind = Event::Key;
    e.key = key;
    e.down = down;
    queue(e);
}

void Input::InjectKeyTap(const std::string& key) {
    InjectKey(key, true);
    InjectKey(key, false);
}

void Input::InjectPadButton(const std::string& button, bool down) {
    Event e;
    e.kind = Event::PadButton;
    e.key = button;
    e.down = down;
    queue(e);
}

void Input::InjectPadAxis(const std::string& axis, float value) {
    Event e;
    e.kind = Event::PadAxis;
    e.key = axis;
    const bool trigger = axis == "lefttrigger" || axis == "righttrigger";
    e.pos.x = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    queue(e);
}

bool Input::HasPendingEvents() { return !inputState().queue.empty(); }

void Input::SetAppliedTap(std::function<void(const InputEvent&)> tap) { inputState().tap = std::move(tap); }
void Input::SetDevicesLocked(bool locked) { inputState().locked = locked; }
void Input::InjectRecorded(const InputEvent& e) { inputState().queue.push_back(e); }

InputHeld Input::Held() {
    const InputState& s = inputState();
    InputHeld h;
    for (const auto& [id, ts] : s.active) h.touches.push_back(ts.touch);
    for (int b = 0; b < 3; ++b) h.buttons[b] = s.button[b];
    h.mouse = s.mouse;
    h.keys.assign(s.keys.begin(), s.keys.end());
    h.pad.assign(s.pad.begin(), s.pad.end());
    for (const auto& [name, v] : s.axes) h.axes.emplace_back(name, v);
    return h;
}

void Input::RestoreHeld(const InputHeld& h) {
    InputState& s = inputState();
    s.queue.clear();
    s.active.clear();
    for (const Touch& t : h.touches) s.active[t.fingerId] = TouchState{t, false};
    for (int b = 0; b < 3; ++b) {
        s.button[b] = h.buttons[b];
        s.down[b] = s.up[b] = false;
    }
    s.mouse = h.mouse;
    s.keys = std::set<std::string>(h.keys.begin(), h.keys.end());
    s.pad = std::set<std::string>(h.pad.begin(), h.pad.end());
    s.axes.clear();
    for (const auto& [name, v] : h.axes) s.axes[name] = v;
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysUsed.clear();
    s.padDown.clear();
    s.padUp.clear();
    s.frameTouches.clear();
    for (auto& [id, ts] : s.active) s.frameTouches.push_back(ts.touch);
}

void Input::BeginFrame() {
    InputState& s = inputState();
    // Last frame's releases are gone; touches that ended are removed.
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    s.keysDown.clear();
    s.keysUsed.clear();
    s.keysUp.clear();
    s.padDown.clear();
    s.padUp.clear();
    for (auto it = s.active.begin(); it != s.active.end();) {
        TouchPhase p = it->second.touch.phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) it = s.active.erase(it);
        else {
            it->second.movedThisFrame = false;
            it->second.touch.deltaPosition = {0, 0};
            it->second.touch.phase = TouchPhase::Stationary;
            ++it;
        }
    }

    // Apply queued events until one would be a second edge for the same pointer or key.
    std::set<std::string> edgedKeys, edgedPad;
    std::set<int> edgedTouches;
    bool edgedButton[3] = {false, false, false};
    while (!s.queue.empty()) {
        Event& e = s.queue.front();
        if (e.kind == Event::PadAxis) {
            s.axes[e.key] = e.pos.x;
        } else if (e.kind == Event::PadButton) {
            if (edgedPad.count(e.key)) break;
            applyButtonEdge(e, s.pad, s.padDown, s.padUp, edgedPad);
        } else if (e.kind == Event::Key) {
            if (edgedKeys.count(e.key)) break;
            applyButtonEdge(e, s.keys, s.keysDown, s.keysUp, edgedKeys);
        } else {
            // Mouse and touch 0 are one pointer; other buttons and touches are their own.
            int touchId = e.kind == Event::TouchEv ? e.id : (e.kind == Event::PointerButton ? (e.id == 0 ? 0 : -1) : 0);
            int button = e.kind == Event::TouchEv ? (e.id == 0 ? 0 : -1) : (e.kind == Event::PointerButton ? e.id : 0);
            bool isEdge = (e.kind == Event::PointerButton) ||
                          (e.kind == Event::TouchEv && e.phase != TouchPhase::Moved && e.phase != TouchPhase::Stationary);
            if (isEdge) {
                if (touchId >= 0 && edgedTouches.count(touchId)) break;
                if (validButton(button) && edgedButton[button]) break;
            }
            bool began = (e.kind == Event::TouchEv && e.phase == TouchPhase::Began) ||
                         (e.kind == Event::PointerButton && e.down);
            bool ended = (e.kind == Event::TouchEv && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)) ||
                         (e.kind == Event::PointerButton && !e.down);
            if (button == 0 || e.kind == Event::PointerMove) s.mouse = e.pos;
            if (validButton(button) && e.kind != Event::PointerMove) {
                if (began && !s.button[button]) {
                    s.button[button] = s.down[button] = true;
                    edgedButton[button] = true;
                } else if (ended && s.button[button]) {
                    s.button[button] = false;
                    s.up[button] = true;
                    edgedButton[button] = true;
                }
            }
            if (touchId >= 0) {
                auto it = s.active.find(touchId);
                if (began) {
                    if (it == s.active.end()) {
                        TouchState ts;
                        ts.touch.fingerId = touchId;
                        ts.touch.position = e.pos;
                        ts.touch.phase = TouchPhase::Began;
                        s.active[touchId] = ts;
                        edgedTouches.insert(touchId);
                    }
                } else if (it != s.active.end()) {
                    Touch& t = it->second.touch;
                    t.deltaPosition += e.pos - t.position;
                    t.position = e.pos;
                    if (ended) {
                        t.phase = e.kind == Event::TouchEv && e.phase == TouchPhase::Canceled ? TouchPhase::Canceled
                                                                                              : TouchPhase::Ended;
                        edgedTouches.insert(touchId);
                    } else if (t.phase != TouchPhase::Began && t.deltaPosition != glm::vec2(0.0f)) {
                        t.phase = TouchPhase::Moved;
                    }
                }
            }
        }
        if (s.tap) s.tap(e);
        s.queue.pop_front();
    }

    s.frameTouches.clear();
    for (auto& [id, ts] : s.active) s.frameTouches.push_back(ts.touch);
}

void Input::Reset() {
    // A recorder outlives the runs it watches.
    auto tap = std::move(inputState().tap);
    inputState() = InputState{};
    inputState().tap = std::move(tap);
}

}  // namespace engine
