#include "engine/time/frame_pacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetCap(double fps) {
    if (fps == cap_) return;
    cap_ = fps > 0 ? fps : 0;
    period_ = cap_ > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap_))
                       : Clock::duration(0);
    started_ = false;
}

double FramePacer::EffectiveCap(double setting, int targetFrameRate, int displayRefreshRate) {
    double cap = 0;
    for (double v : {setting, double(targetFrameRate), double(displayRefreshRate)})
        if (v > 0) cap = cap > 0 ? std::min(cap, v) : v;
    return cap;
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (cap_ <= 0) return Clock::duration(0);
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += period_;
    if (next_ < now - period_) next_ = now;
    return next_ > now ? next_ - now : Clock::duration(0);
}

}  // namespace engine
