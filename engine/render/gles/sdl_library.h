#pragma once
// SDL2, opened when the first window or game controller wants it rather than when the program
// starts: a headless run or a screenshot never loads it and the fifty-odd libraries behind it
// (display servers, sound servers, input devices). Include this instead of <SDL.h> in files that
// call SDL: the SDL_ names below then call through the opened library.
#include <SDL.h>

#include <string>

namespace engine::sdl_detail {

#define RAILRUN_SDL_FUNCTIONS(X) \
    X(GetError) \
    X(GL_SetAttribute) \
    X(QuitSubSystem) \
    X(GameControllerClose) \
    X(InitSubSystem) \
    X(GetWindowSize) \
    X(GameControllerGetStringForButton) \
    X(GameControllerGetStringForAxis) \
    X(GL_SetSwapInterval) \
    X(getenv) \
    X(SetWindowFullscreen) \
    X(PollEvent) \
    X(JoystickInstanceID) \
    X(GetWindowDisplayIndex) \
    X(GetKeyName) \
    X(GetCurrentVideoDriver) \
    X(GetCurrentDisplayMode) \
    X(GameControllerOpen) \
    X(GameControllerName) \
    X(GameControllerGetJoystick) \
    X(GL_SwapWindow) \
    X(GL_MakeCurrent) \
    X(GL_GetDrawableSize) \
    X(GL_DeleteContext) \
    X(GL_CreateContext) \
    X(DestroyWindow) \
    X(CreateWindow) \

struct SdlLibrary {
#define RAILRUN_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    RAILRUN_SDL_FUNCTIONS(RAILRUN_SDL_MEMBER)
#undef RAILRUN_SDL_MEMBER

    bool complete() const;
    // The library by its file name, or why not (a missing file or entry point); each call opens
    // it again (the loader keeps one copy).
    static SdlLibrary Load(const char* file, std::string& why);
};

// Opens the system's SDL2 once for the process; false (and why) when it cannot be. Call before the
// first SDL_ call of a window or controller; thread-safe.
bool OpenSdl(std::string& why);
// The opened library (every entry null when OpenSdl failed).
const SdlLibrary& Sdl();

}  // namespace engine::sdl_detail

#define SDL_GetError (::engine::sdl_detail::Sdl().GetError)
#define SDL_GL_SetAttribute (::engine::sdl_detail::Sdl().GL_SetAttribute)
#define SDL_QuitSubSystem (::engine::sdl_detail::Sdl().QuitSubSystem)
#define SDL_GameControllerClose (::engine::sdl_detail::Sdl().GameControllerClose)
#define SDL_InitSubSystem (::engine::sdl_detail::Sdl().InitSubSystem)
#define SDL_GetWindowSize (::engine::sdl_detail::Sdl().GetWindowSize)
#define SDL_GameControllerGetStringForButton (::engine::sdl_detail::Sdl().GameControllerGetStringForButton)
#define SDL_GameControllerGetStringForAxis (::engine::sdl_detail::Sdl().GameControllerGetStringForAxis)
#define SDL_GL_SetSwapInterval (::engine::sdl_detail::Sdl().GL_SetSwapInterval)
#define SDL_getenv (::engine::sdl_detail::Sdl().getenv)
#define SDL_SetWindowFullscreen (::engine::sdl_detail::Sdl().SetWindowFullscreen)
#define SDL_PollEvent (::engine::sdl_detail::Sdl().PollEvent)
#define SDL_JoystickInstanceID (::engine::sdl_detail::Sdl().JoystickInstanceID)
#define SDL_GetWindowDisplayIndex (::engine::sdl_detail::Sdl().GetWindowDisplayIndex)
#define SDL_GetKeyName (::engine::sdl_detail::Sdl().GetKeyName)
#define SDL_GetCurrentVideoDriver (::engine::sdl_detail::Sdl().GetCurrentVideoDriver)
#define SDL_GetCurrentDisplayMode (::engine::sdl_detail::Sdl().GetCurrentDisplayMode)
#define SDL_GameControllerOpen (::engine::sdl_detail::Sdl().GameControllerOpen)
#define SDL_GameControllerName (::engine::sdl_detail::Sdl().GameControllerName)
#define SDL_GameControllerGetJoystick (::engine::sdl_detail::Sdl().GameControllerGetJoystick)
#define SDL_GL_SwapWindow (::engine::sdl_detail::Sdl().GL_SwapWindow)
#define SDL_GL_MakeCurrent (::engine::sdl_detail::Sdl().GL_MakeCurrent)
#define SDL_GL_GetDrawableSize (::engine::sdl_detail::Sdl().GL_GetDrawableSize)
#define SDL_GL_DeleteContext (::engine::sdl_detail::Sdl().GL_DeleteContext)
#define SDL_GL_CreateContext (::engine::sdl_detail::Sdl().GL_CreateContext)
#define SDL_DestroyWindow (::engine::sdl_detail::Sdl().DestroyWindow)
#define SDL_CreateWindow (::engine::sdl_detail::Sdl().CreateWindow)
