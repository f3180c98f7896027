#pragma once
// The driver's controls as the train reads them: throttle, brake, points and horn.
//
// One record per running level, held by the level controller. Every input writes it (the
// on-screen panel, the cab's levers, the keys, a game controller, and so the built-in driver
// that works those controls) and the propulsion, the points and the horn zones read it. A control
// that shows a throttle shows this record's, so no two controls disagree about it.
#include <algorithm>

namespace contract {

// The side the points lever is held or thrown to.
enum class Points : int { None = 0, Left = 1, Right = 2 };

struct DriverControls {
    bool brake = false;  // applied
    Points points = Points::None;
    bool horn = false;   // held

    // The throttle demand, 0 (idle) to 1 (full). Set only here, so no value outside the range
    // reaches the train, whichever control sets it.
    float throttle() const { return throttle_; }
    void SetThrottle(float v) { throttle_ = std::clamp(v, 0.0f, 1.0f); }
    bool left() const { return points == Points::Left; }
    bool right() const { return points == Points::Right; }

private:
    float throttle_ = 0;
};

}  // namespace contract
