// `railrun replay FILE [--json] [--window]`: plays a recorded run again, headless (or in the
// window with the game's cameras), and prints the result line autoplay prints.
#include "app/replay/play.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autopilot/autoplay.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_file.h"
#include "app/temp_data_folder.h"
#include "content/level/level_builder.h"
#include "content/level/level_data.h"
#include "content/level/level_table.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/json_text.h"
#include "engine/render/backend.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/gles/sdl_window.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/progression/graphics_quality.h"

namespace app {
namespace {

constexpr const char* kReplayUsage = "Usage: railrun replay FILE [--json] [--window]\n";

struct ReplayArgs {
    std::string file;
    bool json = false;
    bool window = false;
};

std::string parse(const std::vector<std::string>& args, ReplayArgs& a) {
    for (const std::string& s : args) {
        if (s == "--json") a.json = true;
        else if (s == "--window") a.window = true;
        else if (s.rfind("--", 0) == 0) return "unknown option " + s;
        else if (a.file.empty()) a.file = s;
        else return "one file at a time (" + s + ")";
    }
    if (a.file.empty()) return "which file? (railrun replay FILE)";
    return {};
}

// Holds the driver's controls to the recorded ones at every physics step. Played back from the
// same inputs they come out the same; where a run was also driven some other way (a scenario
// writing a field), the train still follows the record. Differences are counted.
class ControlsFollower {
public:
    explicit ControlsFollower(const std::vector<replay::ControlsAt>& record) : record_(record) {
        hook_ = engine::World::Get().AddHook(engine::FrameHook::FixedStepBegin, [this] { step(); });
    }
    ~ControlsFollower() { engine::World::Get().RemoveHook(hook_); }
    ControlsFollower(const ControlsFollower&) = delete;
    ControlsFollower& operator=(const ControlsFollower&) = delete;

    int differences() const { return differences_; }
    long firstDifference() const { return first_; }

private:
    void step() {
        const std::uint32_t now = step_++;
        while (next_ < record_.size() && record_[next_].step <= now) ++next_;
        if (next_ == 0) return;
        game::EngineController* gm =
            game::EngineController::instance.isLive() ? game::EngineController::instance.get() : nullptr;
        if (!gm) return;
        const replay::ControlsAt& want = record_[next_ - 1];
        contract::DriverControls& c = gm->Controls;
        if (c.throttle() != want.throttle || c.brake != want.brake || c.horn != want.horn || int(c.points) != want.points) {
            if (differences_++ == 0) first_ = long(now);
        }
        c.SetThrottle(want.throttle);
        c.brake = want.brake;
        c.horn = want.horn;
        c.points = contract::Points(want.points);
    }

    const std::vector<replay::ControlsAt>& record_;
    size_t next_ = 0;
    std::uint32_t step_ = 0;
    int hook_ = 0;
    int differences_ = 0;
    long first_ = -1;
};

// The line without what only measures this machine.
nlohmann::json comparable(nlohmann::json line) {
    if (line.is_object()) line.erase("wall_seconds");
    return line;
}

}  // namespace

int RunReplay(const RunOptions& options, const std::vector<std::string>& args) {
    ReplayArgs a;
    if (std::string err = parse(args, a); !err.empty()) {
        std::fprintf(stderr, "railrun replay: %s\n%s", err.c_str(), kReplayUsage);
        return 2;
    }
    replay::Recording rec;
    if (std::string why; !replay::ReadFile(a.file, RAILRUN_VERSION, rec, why)) {
        std::fprintf(stderr, "railrun replay: refused: %s\n", why.c_str());
        return 2;
    }
    nlohmann::json store, recorded;
    std::string why;
    if (!engine::ParseJson(rec.store, store, why) || !engine::ParseJson(rec.result, recorded, why)) {
        std::fprintf(stderr, "railrun replay: refused: %s: damaged: %s\n", a.file.c_str(), why.c_str());
        return 2;
    }

    // Refused before anything starts, so the reason is the only line.
    content::LevelData level;
    if (!content::LoadLevel(rec.level, level, why)) {
        std::fprintf(stderr, "railrun replay: refused: %s: a run of level %d, which this game does not have\n",
                     a.file.c_str(), rec.level);
        return 2;
    }
    std::string windowWhy;
    if (a.window && !engine::GameWindow::DisplayAvailable(windowWhy)) {
        std::fprintf(stderr, "railrun replay: no game window: %s\n", windowWhy.c_str());
        return 2;
    }
    RunOptions run = options;
    // A replay plays on a folder of its own: the run's store is put there, the player's is never touched.
    const TempDataFolder data(options.dataDir, "railrun-replay");
    if (data.path().empty()) {
        std::fprintf(stderr, "railrun replay: cannot make a temporary data folder\n");
        return 2;
    }
    run.dataDir = data.path();
    run.headless = !a.window;
    run.unobserved = !a.window;
    if (!Runtime::Init(run)) return 2;
    replay::SetSaving(false);
    replay::ForgetLastRun();
    const std::string scene = content::LevelSceneName(rec.level);
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        std::fprintf(stderr, "railrun replay: refused: %s: a run of level %d, which this game does not have\n",
                     a.file.c_str(), rec.level);
        Runtime::Shutdown();
        return 2;
    }

    std::unique_ptr<engine::GameWindow> window;
    if (a.window) {
        engine::GameWindow::Options wo;
        wo.title = "Rail Run: replay of level " + std::to_string(rec.level);
        wo.width = rec.screens.empty() ? engine::Screen::width() : rec.screens.front().width;
        wo.height = rec.screens.empty() ? engine::Screen::height() : rec.screens.front().height;
        wo.vsync = false;  // the recorded frame times set the pace
        window = engine::GameWindow::Open(wo, windowWhy);
        if (!window) {
            std::fprintf(stderr, "railrun replay: no game window: %s\n", windowWhy.c_str());
            Runtime::Shutdown();
            return 2;
        }
        engine::Graphics::SetBackend(std::make_unique<engine::GlesBackend>(engine::GlesBackend::Target::DefaultFramebuffer));
        engine::Graphics::InstallFrameHook();
        engine::Graphics::SetDrawEachFrame(true);
    }

    // The run's world as the level found it: its store, its clock, what was held down.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Load(store);
    game::GraphicsQuality::ApplyStored();
    content::PrepareLevelTable();
    engine::Time::RestoreClock(rec.clock);
    engine::Input::RestoreHeld(rec.held);
    engine::Input::SetDevicesLocked(true);
    engine::SceneManager::LoadScene(scene);

    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    auto due = wallStart;
    bool closed = false;
    size_t frames = 0;
    {
        ControlsFollower follower(rec.controls);
        size_t nextEvent = 0, nextScreen = 0;
        for (; frames < rec.frames.size(); ++frames) {
            if (window && !window->PumpEvents()) {
                closed = true;
                break;
            }
            const auto f = std::uint32_t(frames);
            while (nextScreen < rec.screens.size() && rec.screens[nextScreen].frame <= f) {
                engine::Screen::SetSize(rec.screens[nextScreen].width, rec.screens[nextScreen].height);
                ++nextScreen;
            }
            for (; nextEvent < rec.events.size() && rec.events[nextEvent].frame == f; ++nextEvent)
                engine::Input::InjectRecorded(rec.events[nextEvent].event);
            engine::World::Get().Frame(rec.frames[frames]);
            if (window) {
                window->SwapBuffers();
                due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(rec.frames[frames]));
                if (due > Clock::now()) std::this_thread::sleep_until(due);
            }
        }
        if (follower.differences() > 0)
            engine::Debug::Log("Replay: the controls came out differently at " + std::to_string(follower.differences()) +
                               " physics steps, first at step " + std::to_string(follower.firstDifference()));
    }
    engine::Input::SetDevicesLocked(false);

    nlohmann::json result;
    const auto& replayed = replay::LastRun();
    if (replayed && engine::ParseJson(replayed->result, result, why)) {
        result["wall_seconds"] = std::round(std::chrono::duration<double>(Clock::now() - wallStart).count() * 1000) / 1000;
    } else {
        result = ResultLine(rec.level, rec.train, "", 0, 0, 0);
    }
    const bool sameEnd = replayed && replayed->frames.size() == rec.frames.size();
    Runtime::Shutdown();
    if (window) {
        engine::Graphics::SetBackend(nullptr);
        window.reset();
    }

    PrintResult(result, a.json);
    if (closed) {
        std::fprintf(stderr, "railrun replay: the window was closed after %zu of %zu frames\n", frames, rec.frames.size());
        return 3;
    }
    if (comparable(result) != comparable(recorded) || !sameEnd) {
        std::fprintf(stderr, "railrun replay: the run went differently this time; recorded: %s\n",
                     comparable(recorded).dump().c_str());
        return 3;
    }
    return result.value("result", "") == "complete" ? 0 : 1;
}

}  // namespace app
