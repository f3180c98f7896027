#pragma once
// A recorded run: what a level needs to be played again exactly as it went, and the result
// line it ended with. The file is small and binary; reading one from outside never trusts it.
//
// What it holds: the level, train, driver seed and game version; the store and the frame
// clock as they were the moment the level scene opened, and what the input devices held
// then; the real time of every frame (a window's frames differ in length, and the number of
// physics steps in each frame follows them); every input event in the frame it was applied;
// the screen size wherever it changed; and the driver's controls (throttle, brake, points,
// horn) at every physics step where they changed, which the train reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace app::replay {

// Bumped whenever what is written changes meaning.
inline constexpr std::uint32_t kFormat = 1;
// Far above any run of a shipped level (a day at 60 frames a second).
inline constexpr std::uint32_t kMaxFrames = 60u * 60 * 60 * 24;
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

struct ControlsAt {
    std::uint32_t step = 0;  // physics steps since the level opened
    float throttle = 0;
    bool brake = false, horn = false;
    int points = 0;  // contract::Points
    bool operator==(const ControlsAt&) const = default;
};

struct EventAt {
    std::uint32_t frame = 0;
    engine::InputEvent event;
};

struct ScreenAt {
    std::uint32_t frame = 0;
    int width = 0, height = 0;
};

struct Recording {
    std::string gameVersion;
    int level = 0;
    int train = 0;
    std::uint32_t seed = 0;
    std::string source;  // who drove: "autopilot", "player", "scenario"
    std::string store;   // JSON object: the key/value store when the level opened
    engine::Time::ClockState clock;
    engine::InputHeld held;
    std::vector<double> frames;  // real seconds of each frame; frame 0 opens the level
    std::vector<ScreenAt> screens;
    std::vector<EventAt> events;
    std::vector<ControlsAt> controls;
    std::string result;  // JSON object: the result line the run ended with
};

std::string Encode(const Recording& r);

// False with a one-line reason: not a replay, of another format or game version, cut short,
// damaged, or holding values no run could have. `gameVersion` is the running game's.
bool Decode(std::string_view bytes, const std::string& gameVersion, Recording& out, std::string& why);

// Reads and decodes a file: a folder, unreadable or oversized file is refused the same way.
bool ReadFile(const std::string& path, const std::string& gameVersion, Recording& out, std::string& why);

}  // namespace app::replay
