/*
 * Opens controllers as SDL reports them and passes their buttons and axes to Input under SDL's own
 * names. The constructor loads SDL, then starts its controller layer; if either step fails,
 * started_ stays false and the destructor has nothing to undo. After that everything is driven by
 * Handle, which keeps open_ in step with the pads plugged in and lets go of held input when one
 * leaves.
 */
#include "engine/render/gles/sdl_gamepads.h"

#include "engine/render/gles/sdl_library.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

// Each sign has its own divisor because the raw range is lopsided: 32767 gives exactly 1 and
// -32768 exactly -1. A trigger's lower bound is 0, so a negative reading counts as not pulled.
float PadAxisValue(int raw, bool trigger) {
    const float v = raw >= 0 ? float(raw) / 32767.0f : float(raw) / 32768.0f;
    return std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
}

SdlGamepads::SdlGamepads() {
    if (std::string why; !sdl_detail::OpenSdl(why)) {
        Debug::Log("Gamepad: no game-controller support (" + why + ")");
        return;
    }
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Debug::Log(std::string("Gamepad: no game-controller support (SDL: ") + SDL_GetError() + ")");
    // Controllers already plugged in arrive as "device added" events, like those plugged in later.
}

// Input is released and the pads closed while the controller layer is still running; it is shut
// down last.
SdlGamepads::~SdlGamepads() {
    releaseAll();
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Input is given a name but not which pad, so this walks every button and axis SDL can name.
// Buttons are released only if held; axes are zeroed regardless.
void SdlGamepads::releaseAll() {
    if (!started_) return;  // no controller can have pressed anything
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)))
            if (Input::GetPadButton(name)) Input::InjectPadButton(name, false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a)))
            Input::InjectPadAxis(name, 0.0f);
}

bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, while in the removed event it is the joystick
            // instance id, the key of open_.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Debug::LogError(std::string("Gamepad: cannot open controller: ") + SDL_GetError());
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts repeated opens of one controller, so the close below drops only the extra
            // reference and the stored pointer stays valid.
            if (open_.count(id)) {
                SDL_GameControllerClose(pad);  // already open (an event for a pad seen at start)
                return true;
            }
            open_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Debug::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed controller"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(e.cdevice.which);
            if (it == open_.end()) return true;
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            Debug::Log("Gamepad disconnected");
            // Nothing stays held by a pad that has gone.
            releaseAll();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            if (name) Input::InjectPadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = SDL_GameControllerAxis(e.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            if (name) Input::InjectPadAxis(name, PadAxisValue(e.caxis.value, trigger));
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
