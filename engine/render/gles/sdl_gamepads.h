#pragma once
// Game controllers through SDL's game-controller layer: plugged in and out while the game runs,
// mapped by the mapping database built into SDL (plus any that SDL_GAMECONTROLLERCONFIG or
// SDL_GAMECONTROLLERCONFIG_FILE add), and fed to engine::Input by SDL's button and axis names.
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlGamepads {
public:
    // Starts SDL's game-controller layer; without it there is simply no pad.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes a controller event (device added or removed, button, axis); false for any other.
    bool Handle(const SDL_Event& e);
    int connected() const { return int(open_.size()); }

private:
    void releaseAll();
    bool started_ = false;
    std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

// An axis's raw value as the pad reports it: sticks -1..1, triggers 0..1 (SDL's -32768..32767).
float PadAxisValue(int raw, bool trigger);

}  // namespace engine
