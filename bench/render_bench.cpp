// Whole frames of the game's scenes at 1280×800, drawn offscreen by the GLES backend (on a machine
// without a GPU that is Mesa's software renderer), with the built-in driver playing the levels.
// Each benchmark's time is the frame time (update, physics and drawing, up to glFinish); its
// counters are the median, the 95th percentile and the peak resident memory while the scene ran.
// The floor (clearing and one full-screen blended quad) runs in the same process, so a scene's
// figures can be read as multiples of what this machine needs to put any picture on screen.
//
// Targets for every scene: median frame ≤ 16.7 ms, ≤ 5 × the floor, peak RSS ≤ 150 MB; a scene
// that misses one is reported as an error. `--benchmark_filter=Level15` runs one scene alone
// (its peak RSS then stands alone too).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/runtime.h"
#include "app/scene_entry.h"
#include "content/level/level_builder.h"
#include "content/scenes/demo_scene.h"
#include "content/screens/level_selection_scene.h"
#include "content/screens/menu_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/render/components.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts heap allocations, so the draw loop's promise of none per frame is visible. (GCC takes
// the replacement pair for a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double kFrameTargetMs = 1000.0 / 60.0;
constexpr double kFloorRatioTarget = 5;
constexpr double kRssTargetMb = 150;
constexpr double kFrameStep = 1.0 / 60.0;
constexpr double kFastForwardStep = 0.2;  // the step autoplay drives at, undrawn

double g_floorMedianMs = 0;  // the floor's median in this run (0 until it has run)

// CPU time of the calling thread or of the whole process (the renderer's threads too), in ms.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The process's peak resident memory since the last ResetPeakRss (VmHWM), in MB.
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}
// So each scene's peak is its own, not the largest scene's that ran before it (the heap first
// hands back what the scenes before left free).
void resetPeakRss() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Session {
    engine::GlesBackend* gles = nullptr;
    std::filesystem::path data;
    std::string error;
};

Session start() {
    Session s;
    s.data = std::filesystem::temp_directory_path() / ("railrun-render-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::GlesBackend> backend = engine::GlesBackend::CreateOffscreen(s.error);
    if (!backend) {
        s.error = "no offscreen OpenGL ES context: " + s.error;
        return s;
    }
    app::RunOptions o;
    o.headless = true;  // no window and no sound; the frame step is the benchmark's
    o.dataDir = s.data.string();
    if (!app::Runtime::Init(o)) {
        s.error = "the runtime could not start";
        return s;
    }
    engine::Debug::SetEchoToStderr(false);
    s.gles = backend.get();
    engine::Graphics::SetBackend(std::move(backend));
    engine::Graphics::InstallFrameHook();
    engine::Screen::SetSize(1280, 800);
    return s;
}

void stop(Session& s) {
    app::autopilot::SetEnabled(false);
    if (s.gles) app::Runtime::Shutdown();
    engine::Graphics::SetBackend(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(s.data, ec);
}

// Times `frames` drawn frames and reports them; `frame` runs one.
template <typename Frame>
double timeFrames(benchmark::State& state, engine::GlesBackend* gles, Frame frame) {
    std::vector<double> ms;
    ms.reserve(100000);
    long allocations = 0, frames = 0, skyPictures = 0;
    const double thread0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), process0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        gles->Finish();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        skyPictures += gles->stats().skyPictures;
        ++frames;
        const double t = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(t / 1000.0);
        if (ms.size() < ms.capacity()) ms.push_back(t);
    }
    const double threadMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0, processMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0;
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    // Read under load, these move less than wall time: the main thread's share (update, the
    // renderer's submission and the driver's vertex work) and all threads' (rasterizing too).
    state.counters["main_cpu_ms"] = frames ? threadMs / double(frames) : 0;
    state.counters["cpu_ms"] = frames ? processMs / double(frames) : 0;
    state.counters["p95_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    const auto& st = gles->stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["culled"] = st.culled;
    // Skies worked out afresh a frame (the rest are kept pictures, looked up by direction).
    state.counters["sky_pictures_per_frame"] = frames ? double(skyPictures) / double(frames) : 0;
    state.SetLabel(gles->rendererName());
    return median;
}

// Clearing the screen and blending one quad over all of it: the least any frame costs here.
// `frames` drawn and timed; `state` (when given) reports them as a benchmark.
double runFloor(benchmark::State* state, int frames, std::string& error) {
    engine::World::Get().Reset();
    std::unique_ptr<engine::GlesBackend> backend = engine::GlesBackend::CreateOffscreen(error);
    if (!backend) return 0;
    engine::GlesBackend* gles = backend.get();
    engine::Graphics::SetBackend(std::move(backend));
    engine::Screen::SetSize(1280, 800);
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    const int overlay = engine::Graphics::AddOverlay({0, [](engine::DrawList2D& dl, int w, int h) {
                                                          dl.AddRect({0, 0}, {float(w), float(h)}, {0.9f, 0.6f, 0.2f, 0.5f});
                                                      }});
    for (int i = 0; i < 5; ++i) gles->RenderFrame(1280, 800);
    gles->Finish();
    double median = 0;
    if (state) {
        median = timeFrames(*state, gles, [gles] { gles->RenderFrame(1280, 800); });
    } else {
        std::vector<double> ms;
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            gles->RenderFrame(1280, 800);
            gles->Finish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        median = ms[ms.size() / 2];
    }
    engine::Graphics::RemoveOverlay(overlay);
    engine::World::Get().Reset();
    engine::Graphics::SetBackend(nullptr);
    return median;
}

void BM_Floor(benchmark::State& state) {
    resetPeakRss();
    std::string why;
    g_floorMedianMs = runFloor(&state, 0, why);
    if (g_floorMedianMs <= 0) state.SkipWithError(("no offscreen OpenGL ES context: " + why).c_str());
}

// A scene as a player meets it: loaded directly, the built-in driver playing, `warmSeconds` of
// play run undrawn first (a level's middle, not its start), then timed frames.
void BM_Scene(benchmark::State& state, const std::string& scene, double warmSeconds) {
    // A filtered run (one scene alone) still measures its floor first.
    if (g_floorMedianMs <= 0) {
        std::string why;
        g_floorMedianMs = runFloor(nullptr, 200, why);
    }
    resetPeakRss();
    Session s = start();
    if (!s.gles) {
        state.SkipWithError(s.error.c_str());
        stop(s);
        return;
    }
    if (engine::SceneManager::BuildIndexOf(scene) < 0) content::AddLevelScenes();
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        state.SkipWithError(("no scene " + scene).c_str());
        stop(s);
        return;
    }
    app::PrepareSceneEntry(scene);
    engine::SceneManager::LoadScene(scene);
    app::autopilot::SetEnabled(true);
    engine::Graphics::SetDrawEachFrame(false);
    const double until = engine::Time::time() + warmSeconds;
    while (engine::Time::time() < until) engine::World::Get().Frame(kFastForwardStep);
    engine::Graphics::SetDrawEachFrame(true);
    engine::Screen::SetSize(1280, 800);
    for (int i = 0; i < 10; ++i) engine::World::Get().Frame(kFrameStep);  // upload, compile
    s.gles->Finish();
    const std::string active = engine::SceneManager::GetActiveScene().name;

    const double median = timeFrames(state, s.gles, [] { engine::World::Get().Frame(kFrameStep); });
    const double rss = peakRssMb();
    stop(s);

    if (active != scene) {
        state.SkipWithError(("the scene left for " + active + " before the timed frames").c_str());
        return;
    }
    const double ratio = g_floorMedianMs > 0 ? median / g_floorMedianMs : 0;
    state.counters["x_floor"] = ratio;
    if (median > kFrameTargetMs || rss > kRssTargetMb || ratio > kFloorRatioTarget)
        state.SkipWithError(("over target: median " + std::to_string(median) + " ms (" + std::to_string(ratio) +
                             " x the floor), peak " + std::to_string(rss) + " MB; a frame: main thread " +
                             std::to_string(double(state.counters["main_cpu_ms"])) + " ms CPU, all threads " +
                             std::to_string(double(state.counters["cpu_ms"])) + " ms, " +
                             std::to_string(long(double(state.counters["triangles"]))) + " triangles in " +
                             std::to_string(long(double(state.counters["draw_calls"]))) + " draws, sky afresh in " +
                             std::to_string(long(std::lround(100 * double(state.counters["sky_pictures_per_frame"])))) +
                             " % of frames")
                                .c_str());
}

// Fixed counts: a scene is built once per benchmark, and the percentiles want many frames.
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK_CAPTURE(BM_Scene, Demo, content::kDemoScene, 1.0)
    ->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK_CAPTURE(BM_Scene, Menu, content::kMenuScene, 2.0)
    ->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK_CAPTURE(BM_Scene, LevelSelection, content::kLevelSelectionScene, 2.0)
    ->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK_CAPTURE(BM_Scene, Level1, content::LevelSceneName(1), 60.0)
    ->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK_CAPTURE(BM_Scene, Level15, content::LevelSceneName(15), 400.0)
    ->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();

}  // namespace
