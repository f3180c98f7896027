#pragma once
// The built-in driver: drives whatever level is open the way a careful player would, through the
// controls a finger uses (pointer presses on the HUD widgets and on the cab's 3D controls).
// It reads what a player sees (speed, limit, signs and signals ahead, the platform, pop-ups)
// and decides once per frame, after the frame, what the finger does in the next one.
#include <cstdint>
#include <string>

namespace app::autopilot {

void SetEnabled(bool on, std::uint32_t seed = 1);
bool Enabled();
// The seed the driver was switched on with.
std::uint32_t Seed();
// What the driver is doing now ("idle" when off), for logs and tests.
std::string Activity();

// The scenario step {"autopilot": "on"|"off"}, and the preparation of a level's table for
// scenarios that start in a level scene. Call once before running scenarios.
void RegisterScenarioSupport();

}  // namespace app::autopilot
