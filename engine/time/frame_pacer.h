#pragma once
// Keeps a frame loop at or under a frame rate. Vsync alone does not: where swaps do not wait for
// the display (a virtual display, some drivers) a loop with vsync on would draw as fast as it can.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames a second at most; 0 or less: no cap.
    void SetCap(double framesPerSecond);
    double cap() const { return cap_; }
    // The cap a frame loop runs at: the setting, the game's own target frame rate and the display's
    // refresh rate, whichever is lowest of those that are known (positive).
    static double EffectiveCap(double setting, int targetFrameRate, int displayRefreshRate);

    // Called once a frame has been presented: how long to wait before starting the next one. A
    // loop that fell more than a frame behind starts afresh rather than rushing to catch up.
    Clock::duration WaitAfterFrame(Clock::time_point now);

private:
    double cap_ = 0;
    Clock::duration period_{0};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
