// The game in a window: SDL2 with OpenGL ES 3, real time, vsync and a frame cap.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/modes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/render/backend.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/gles/sdl_window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_pacer.h"
#include "engine/time/time.h"

namespace app {

int RunWindowGame(RunOptions options, std::optional<double> maxSeconds) {
    using Clock = std::chrono::steady_clock;
    options.headless = false;
    std::string why;
    // Before start-up, so a machine without a display falls back to headless having started once.
    if (!engine::GameWindow::DisplayAvailable(why)) {
        std::fprintf(stderr, "railrun: no game window: %s\n", why.c_str());
        return 1;
    }
    if (!Runtime::Init(options)) return 2;

    engine::GameWindow::Options wo;
    wo.title = engine::Application::productName().empty() ? "Rail Run" : engine::Application::productName();
    wo.width = engine::Screen::width();
    wo.height = engine::Screen::height();
    wo.vsync = engine::Settings::GetBool("window.vsync", true);
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(wo, why);
    if (!window) {
        std::fprintf(stderr, "railrun: no game window: %s\n", why.c_str());
        Runtime::Shutdown();
        return 1;
    }
    auto backend = std::make_unique<engine::GlesBackend>(engine::GlesBackend::Target::DefaultFramebuffer);
    engine::GlesBackend* gles = backend.get();
    // A still screen (a menu page nobody touches) is shown, not drawn again sixty times a second.
    gles->SkipUnchangedFrames(!engine::Settings::GetBool("graphics.drawUnchangedFrames", false));
    engine::Debug::Log("Window " + std::to_string(engine::Screen::width()) + "x" +
                       std::to_string(engine::Screen::height()) + " on " + backend->rendererName() +
                       (window->vsync() ? ", vsync" : ""));
    engine::Graphics::SetBackend(std::move(backend));
    engine::Graphics::InstallFrameHook();
    engine::Graphics::SetDrawEachFrame(true);

    engine::SceneManager::LoadScene(0);
    Clock::time_point last = Clock::now();
    // The cap (graphics.maxFrameRate, 60 by default; 0: none) holds with vsync on too: where the
    // display does not make swaps wait, nothing else would stop the loop spinning.
    engine::FramePacer pacer;
    const double capSetting = double(engine::Settings::GetFloat("graphics.maxFrameRate", 60));
    double elapsed = 0;
    while (window->PumpEvents()) {
        Clock::time_point now = Clock::now();
        // Whole microseconds: a recorded run keeps each frame's time exactly, in a few bytes.
        const double dt = double(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count()) / 1e6;
        last = now;
        if (window->TakeRedrawRequest()) gles->Invalidate();
        engine::World::Get().Frame(dt);
        if (!gles->lastFrameSkipped()) window->SwapBuffers();
        elapsed += dt;
        if (engine::Application::quitRequested() || (maxSeconds && elapsed >= *maxSeconds)) break;

        pacer.SetCap(engine::FramePacer::EffectiveCap(capSetting, engine::Time::targetFrameRate(), window->refreshRate()));
        const Clock::duration wait = pacer.WaitAfterFrame(Clock::now());
        if (wait > Clock::duration(0)) std::this_thread::sleep_for(wait);
    }

    // Quitting reaches the game (OnApplicationQuit) while the window and its context still exist.
    Runtime::Shutdown();
    engine::Graphics::SetBackend(nullptr);
    window.reset();
    return 0;
}

}  // namespace app
