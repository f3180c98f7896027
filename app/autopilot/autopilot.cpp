#include "app/autopilot/autopilot.h"

#include <memory>

#include "app/autopilot/driver.h"
#include "engine/core/world.h"

namespace app::autopilot {
namespace {

struct AutopilotState {
    std::unique_ptr<Driver> driver;
    std::uint32_t seed = 0;
    int hook = 0;
};

AutopilotState& autopilotState() {
    static AutopilotState s;
    return s;
}

}  // namespace

void SetEnabled(bool on, std::uint32_t seed) {
    AutopilotState& s = autopilotState();
    if (!on) {
        if (s.driver) s.driver->Release();
        s.driver.reset();
        return;
    }
    s.driver = std::make_unique<Driver>(seed);
    s.seed = seed;
    // After everything else in the frame: the driver looks at the frame's outcome and its
    // finger acts in the next one, as a player's would.
    if (!s.hook)
        s.hook = engine::World::Get().AddHook(engine::FrameHook::EndOfFrame, [] {
            if (Driver* d = autopilotState().driver.get()) d->Tick();
        });
}

bool Enabled() { return autopilotState().driver != nullptr; }

std::uint32_t Seed() { return autopilotState().seed; }

std::string Activity() { return autopilotState().driver ? autopilotState().driver->activity() : "idle"; }

}  // namespace app::autopilot
