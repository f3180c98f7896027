#pragma once
// `railrun autoplay --level N [--train T] [--seed S] [--json]`: the built-in driver plays one
// level headless and reports the result.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime.h"

namespace app {

// The frame step of autoplay runs: five frames a second, each with its ten physics steps of
// 0.02 s, so the physics is the game's own. The driver's finger needs no finer steps, and a run
// costs a fraction of the frames (scenario runs keep their own frame_dt).
inline constexpr double kAutoplayFrameStep = 0.2;

// Plays level N with the autopilot in the running game (the runtime set up, the level's scene
// in the build list) and returns the result line's fields. `train` replaces the stored "SelTrain".
nlohmann::json PlayLevel(int level, std::optional<int> train, std::uint32_t seed, double frameDt = kAutoplayFrameStep);

// args are the words after "autoplay"; returns the process exit status (0 complete, 1 failed,
// 2 bad arguments).
int RunAutoplay(const RunOptions& options, const std::vector<std::string>& args);

}  // namespace app
