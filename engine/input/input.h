#pragma once
// Touches, the primary pointer, keys and a game controller, as the game reads them each frame.
//
// Devices (the window, the scenario runner, tests) inject events at any time; the frame loop
// applies them before Update, at most one press or release per pointer and key each frame, so
// a press and release injected together still show as "down" in one frame and "up" in the next.
// Screen positions are in pixels with y from the bottom. The desktop mouse is touch 0 and the
// primary pointer; touch 0 likewise drives the primary pointer.
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// One event as a device hands it over, and as a recorded run keeps it.
struct InputEvent {
    enum Kind { TouchEv = 0, PointerButton = 1, PointerMove = 2, Key = 3, PadButton = 4, PadAxis = 5 };
    Kind kind = TouchEv;
    int id = 0;  // touch id or mouse button
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    glm::vec2 pos{0.0f};  // an axis keeps its value in x
    std::string key;      // key, pad button or axis name
};

// What stays held from one frame to the next: pointers, touches, keys, pad buttons and axes.
struct InputHeld {
    std::vector<Touch> touches;
    bool buttons[3] = {false, false, false};
    glm::vec2 mouse{0.0f};
    std::vector<std::string> keys, pad;
    std::vector<std::pair<std::string, float>> axes;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }
    // Screen sleep timeout as the game sets it (never-sleep = -1); the desktop only records it.
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int v) { sleepTimeout_ = v; }

private:
    static inline int width_ = 1280;
    static inline int height_ = 800;
    static inline bool fullScreen_ = false;
    static inline int sleepTimeout_ = 0;
};

class Input {
public:
    // Reading (this frame)
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    // Key names as SDL names them: "Escape" (the back key), "Tab", "Space", "W", "F11", ...
    static bool GetKeyDown(const std::string& key);
    // One press, one action: whoever answers a key press this frame marks it used, and the
    // handlers of last resort (the platform's exit question on the back key) ask for a press
    // nobody answered. GetKeyDown still sees every press.
    static void UseKeyDown(const std::string& key);
    static bool GetKeyDownUnused(const std::string& key);
    static bool GetKey(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static bool anyKeyDown();
    // A game controller, by SDL's game-controller names. Buttons: "a b x y back guide start
    // leftstick rightstick leftshoulder rightshoulder dpup dpdown dpleft dpright". Axes: "leftx
    // lefty rightx righty" from -1 to 1 (y grows downward, as SDL reports it) and "lefttrigger
    // righttrigger" from 0 to 1. Every connected controller feeds the same one pad.
    static bool GetPadButtonDown(const std::string& button);
    static bool GetPadButton(const std::string& button);
    static bool GetPadButtonUp(const std::string& button);
    static float GetPadAxis(const std::string& axis);
    static bool IsPadButtonName(const std::string& name);
    static bool IsPadAxisName(const std::string& name);

    // Injection
    static void InjectTouch(int id, TouchPhase phase, glm::vec2 position);
    static void InjectPointer(int button, bool down, glm::vec2 position);
    static void InjectPointerMove(glm::vec2 position);
    static void InjectKey(const std::string& key, bool down);
    static void InjectKeyTap(const std::string& key);
    // An axis keeps its value until changed; a button is pressed until released.
    static void InjectPadButton(const std::string& button, bool down);
    static void InjectPadAxis(const std::string& axis, float value);

    // Recording and playing back a run. The tap sees every event as the frame loop applies it,
    // in order. While devices are locked out, the Inject calls above drop their events (a played
    // back run takes no other input, and game code that injects a tap was recorded doing so);
    // InjectRecorded queues one anyway.
    static void SetAppliedTap(std::function<void(const InputEvent&)> tap);
    static void SetDevicesLocked(bool locked);
    static void InjectRecorded(const InputEvent& e);
    static InputHeld Held();
    static void RestoreHeld(const InputHeld& held);

    // Frame loop
    static void BeginFrame();
    static void Reset();
    static bool HasPendingEvents();
};

}  // namespace engine
