#include "engine/time/time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point& startPoint() {
    static Clock::time_point p = Clock::now();
    return p;
}
}  // namespace

float Time::deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
float Time::unscaledDeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
float Time::smoothDeltaTime() { return smoothDeltaTime_; }
float Time::time() { return float(inFixedStep_ ? fixedTime_ : time_); }
double Time::timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }

double Time::realtimeSinceStartupAsDouble() {
    if (realtimeFromFrames_) return frameRealtime_;
    return std::chrono::duration<double>(Clock::now() - startPoint()).count();
}
float Time::realtimeSinceStartup() { return float(realtimeSinceStartupAsDouble()); }

void Time::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

void Time::Reset() {
    startPoint() = Clock::now();
    timeScale_ = 1;
    deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0;
    time_ = fixedTime_ = unscaledTime_ = frameRealtime_ = realDelta_ = 0;
    frameCount_ = 0;
    fixedDeltaTime_ = 0.02f;
    inFixedStep_ = false;
}

Time::ClockState Time::SaveClock() {
    return ClockState{timeScale_, deltaTime_, unscaledDeltaTime_, smoothDeltaTime_, fixedDeltaTime_,
                 time_,      fixedTime_, unscaledTime_,      frameRealtime_,   frameCount_};
}

void Time::RestoreClock(const ClockState& c) {
    timeScale_ = c.timeScale;
    deltaTime_ = c.deltaTime;
    unscaledDeltaTime_ = c.unscaledDeltaTime;
    smoothDeltaTime_ = c.smoothDeltaTime;
    fixedDeltaTime_ = c.fixedDeltaTime;
    time_ = c.time;
    fixedTime_ = c.fixedTime;
    unscaledTime_ = c.unscaledTime;
    frameRealtime_ = c.frameRealtime;
    frameCount_ = c.frameCount;
    inFixedStep_ = false;
}

void Time::BeginFrame(double realDelta) {
    realDelta_ = realDelta;
    frameRealtime_ += realDelta;
    // A long stall (loading, a debugger) advances game time by at most maximumDeltaTime.
    double unscaled = std::clamp(realDelta, 0.0, double(maximumDeltaTime_));
    unscaledDeltaTime_ = float(unscaled);
    unscaledTime_ += unscaled;
    deltaTime_ = float(unscaled * timeScale_);
    time_ += double(deltaTime_);
    ++frameCount_;
    // Exponential smoothing of the scaled frame time, as a frame-rate display wants.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
}

bool Time::NextFixedStep() {
    if (fixedTime_ + fixedDeltaTime_ > time_ + kDueTolerance) return false;
    fixedTime_ += fixedDeltaTime_;
    return true;
}

}  // namespace engine
