#include "engine/render/gles/sdl_window.h"

#include "engine/render/gles/sdl_library.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/gles/sdl_gamepads.h"

namespace engine {
namespace {
glm::vec2 toScreen(int x, int y, glm::vec2 windowSize, glm::vec2 scale) {
    return {float(x) * scale.x, (windowSize.y - 1.0f - float(y)) * scale.y};
}

int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

void TranslateSdlEvent(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 scale, WindowEvents& out) {
    switch (e.type) {
        case SDL_QUIT: out.closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.closeRequested = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: out.sizeChanged = out.redraw = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: out.pause = 1; break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.pause = 0;
                    out.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: out.redraw = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = engineButton(e.button.button);
            if (b < 0) break;
            glm::vec2 at = toScreen(e.button.x, e.button.y, windowSize, scale);
            // Only the primary button moves the pointer in Input; the others still happen where the mouse is.
            if (b != 0) Input::InjectPointerMove(at);
            Input::InjectPointer(b, e.type == SDL_MOUSEBUTTONDOWN, at);
            break;
        }
        case SDL_MOUSEMOTION: Input::InjectPointerMove(toScreen(e.motion.x, e.motion.y, windowSize, scale)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press.
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (!name || !*name) break;
            const bool down = e.type == SDL_KEYDOWN;
            Input::InjectKey(name, down);
            if (down && e.key.keysym.sym == SDLK_F11) out.toggleFullscreen = true;
            break;
        }
        default: break;
    }
}

namespace {
// Starts SDL video on a driver that shows windows to someone. Without a display SDL falls back to
// drivers whose windows nobody sees; the game must not play on unseen, so those count only when
// asked for by name (SDL_VIDEODRIVER).
bool initVideo(std::string& error) {
    if (std::string why; !sdl_detail::OpenSdl(why)) {
        error = "no display for a window (" + why + ")";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (SDL: ") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY leads to one; SDL offers only its '" +
                name + "' driver)";
        return false;
    }
    return true;
}
}  // namespace

bool GameWindow::DisplayAvailable(std::string& error) {
    if (!initVideo(error)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<GameWindow> GameWindow::Open(const Options& o, std::string& error) {
    if (!initVideo(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = false;
    Screen::SetFullScreen(false);
    w->syncScreenSize();
    w->pads_ = std::make_unique<SdlGamepads>();
    return w;
}

GameWindow::~GameWindow() {
    pads_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void GameWindow::syncScreenSize() {
    glm::ivec2 d = drawableSize();
    if (d.x > 0 && d.y > 0) Screen::SetSize(d.x, d.y);
}

bool GameWindow::PumpEvents() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    glm::ivec2 d = drawableSize();
    glm::vec2 windowSize{float(ww), float(wh)};
    glm::vec2 scale(ww > 0 ? float(d.x) / float(ww) : 1.0f, wh > 0 ? float(d.y) / float(wh) : 1.0f);
    WindowEvents ev;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads_ && pads_->Handle(e)) continue;
        WindowEvents one;
        TranslateSdlEvent(e, windowSize, scale, one);
        ev.closeRequested |= one.closeRequested;
        ev.sizeChanged |= one.sizeChanged;
        redraw_ |= one.redraw;
        if (one.toggleFullscreen) Screen::SetFullScreen(!Screen::fullScreen());
        if (one.pause >= 0 && (one.pause == 1) != paused_) {
            paused_ = one.pause == 1;
            World::Get().ApplicationPause(paused_);
        }
        if (one.sizeChanged) {
            SDL_GetWindowSize(window_, &ww, &wh);
            windowSize = {float(ww), float(wh)};
        }
    }
    if (Screen::fullScreen() != fullscreen_) {
        fullscreen_ = Screen::fullScreen();
        if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Debug::LogError(std::string("Window: cannot change full screen: ") + SDL_GetError());
        ev.sizeChanged = true;
    }
    if (ev.sizeChanged) {
        syncScreenSize();
        redraw_ = true;
    }
    return !ev.closeRequested;
}

bool GameWindow::TakeRedrawRequest() {
    const bool r = redraw_;
    redraw_ = false;
    return r;
}

void GameWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
