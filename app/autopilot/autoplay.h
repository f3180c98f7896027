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

// The result line of the level that just ran, read from its controller and clock: `outcome` is
// the scene it ended in ("LevelComplete", "LevelFail"; empty when it did not end).
nlohmann::json ResultLine(int level, int train, const std::string& outcome, double gameSeconds, double wallSeconds,
                          int coinsBefore);
// The line as autoplay prints it: JSON, or in words.
void PrintResult(const nlohmann::json& result, bool json);

// args are the words after "autoplay"; returns the process exit status (0 complete, 1 failed,
// 2 bad arguments).
int RunAutoplay(const RunOptions& options, const std::vector<std::string>& args);

}  // namespace app
