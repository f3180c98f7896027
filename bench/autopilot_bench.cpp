// The autopilot driving level 3 headless, as `railrun autoplay --level 3` runs it: game seconds
// of play per wall-clock second, the level's scene build left out (it happens once per run and
// does not belong to driving). The target is 1000 game seconds per wall second; a run under it is
// reported as an error, and so is a run that does not complete the level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "app/autopilot/autoplay.h"
#include "app/runtime.h"
#include "content/level/level_builder.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr double kTarget = 1000;

void BM_AutopilotLevel3(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("railrun-autopilot-bench-" + std::to_string(::getpid()));
    app::RunOptions o;
    o.headless = true;
    o.unobserved = true;
    o.dataDir = data.string();
    if (!app::Runtime::Init(o)) {
        state.SkipWithError("the runtime could not start");
        return;
    }
    engine::Debug::SetEchoToStderr(false);
    if (engine::SceneManager::BuildIndexOf(content::LevelSceneName(3)) < 0) content::AddLevelScenes();

    double game = 0, wall = 0;
    bool completed = true;
    for (auto _ : state) {
        const nlohmann::json r = app::PlayLevel(3, 1, 1);
        game += r["game_seconds"].get<double>();
        wall += r["wall_seconds"].get<double>();
        completed = completed && r["result"] == "complete";
    }
    app::Runtime::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);

    const double rate = wall > 0 ? game / wall : 0;
    state.counters["game_seconds_per_wall_second"] = rate;
    state.counters["game_seconds"] = game / double(state.iterations());
    if (!completed) state.SkipWithError("the autopilot did not complete level 3");
    else if (rate < kTarget)
        state.SkipWithError(("under target: " + std::to_string(rate) + " game seconds per wall second").c_str());
}
BENCHMARK(BM_AutopilotLevel3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
