#pragma once
// Records every level run, whoever drives it (a player in the window, a scenario, the built-in
// driver), and keeps it in the data folder's "replays" folder: the latest runs
// (`replay.keepRuns`, 20 by default) and the best run of each level.
//
// A run starts when a level scene opens and ends two seconds after its result screen opens
// (the screen pays out then), or earlier when the player leaves that screen. A run left
// before its end (exit, restart) is not kept.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/replay/replay_file.h"

namespace app::replay {

// Once per process; follows every run the runtime starts.
void InstallRecorder();

// Whether finished runs are written to the data folder (a replay being played is not).
void SetSaving(bool on);

// The latest run that reached its end, with its result line; empty before one has.
const std::optional<Recording>& LastRun();
void ForgetLastRun();
// Whether a level run is being recorded now.
bool IsRecording();

// The folder the runs are kept in, and the file names used there.
std::string ReplayFolder();
std::string BestFileName(int level);

// Whether result line `a` is a better run than `b`: complete over failed, then more stars,
// more XP, fewer game seconds.
bool Better(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace app::replay
