#pragma once
// The game window: SDL2 with an OpenGL ES 3 context. Its events reach the game as engine input
// (the mouse is the primary pointer and touch 0, keys by SDL's key names) and as Screen's size.
#include <glm/glm.hpp>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlGamepads;

// What one SDL event meant beyond the input it injected.
struct WindowEvents {
    bool closeRequested = false;
    bool sizeChanged = false;
    bool toggleFullscreen = false;  // F11
    int pause = -1;                 // 1: minimized, 0: restored, -1: no change
    bool redraw = false;            // what was shown may be lost: uncovered, shown, restored, resized
};

// Injects the input an SDL event carries into engine::Input and notes the rest in `out`.
// Window coordinates (y from the top) become pixels with y from the bottom, scaled by
// `pixelsPerPoint` when the drawable is larger than the window (high-density displays).
void TranslateSdlEvent(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 pixelsPerPoint, WindowEvents& out);

class GameWindow {
public:
    struct Options {
        std::string title = "Rail Run";
        int width = 1280, height = 800;
        bool vsync = true;
    };
    // Whether SDL finds a display to open windows on (false with the reason).
    static bool DisplayAvailable(std::string& error);
    // Null with the reason when there is no display or no OpenGL ES 3 context.
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles every queued event; false once the window was asked to close. Keeps Screen's size
    // and full-screen flag in step with the window (the game may set Screen::SetFullScreen too).
    bool PumpEvents();
    // True once after an event that may have lost what the window showed; a game that skips
    // unchanged frames must draw the next one.
    bool TakeRedrawRequest();
    void SwapBuffers();
    bool vsync() const { return vsync_; }
    // The refresh rate of the display the window is on, 0 when unknown.
    int refreshRate() const;
    glm::ivec2 drawableSize() const;

private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool paused_ = false;
    bool redraw_ = true;
    std::unique_ptr<SdlGamepads> pads_;
    void syncScreenSize();
};

}  // namespace engine
