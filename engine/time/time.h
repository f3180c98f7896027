#pragma once
// Frame time, game time under the global time scale, and real time.
namespace engine {

class Time {
public:
    // Scaled by the time scale; 0 at time scale 0. Inside FixedUpdate this is fixedDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    // Game time at the start of this frame (inside FixedUpdate: the fixed step's time).
    static float time();
    static double timeAsDouble();
    static double fixedTime() { return fixedTime_; }
    static float unscaledTime() { return float(unscaledTime_); }
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // A time within this of a due time counts as reached. Frame times are rarely exact in binary
    // (0.02 is not), and a timer or a fixed step must not come a frame late for that.
    static constexpr double kDueTolerance = 1e-5;

    // Driven by the frame loop.
    static void Reset();
    static void BeginFrame(double realDelta);
    static bool NextFixedStep();  // advances fixedTime when a step is due
    static void SetInFixedStep(bool on) { inFixedStep_ = on; }
    // Real time comes from the frame loop's clock: the wall clock in a window, the sum of fixed
    // frame steps when headless, so a headless run is reproducible.
    static void SetRealtimeFromFrames(bool on) { realtimeFromFrames_ = on; }
    // The real time handed to this frame, before any clamp.
    static double realDeltaTime() { return realDelta_; }

    // Everything the frame loop's clock holds, so a recorded run can start again from the very
    // moment it began (the same fixed-step phase, the same times down to the last bit).
    struct ClockState {
        float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0, fixedDeltaTime = 0.02f;
        double time = 0, fixedTime = 0, unscaledTime = 0, frameRealtime = 0;
        int frameCount = 0;
    };
    static ClockState SaveClock();
    static void RestoreClock(const ClockState& c);

private:
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline float timeScale_ = 1.0f;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float smoothDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double fixedTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double frameRealtime_ = 0;
    static inline double realDelta_ = 0;
    static inline int frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
    static inline bool inFixedStep_ = false;
    static inline bool realtimeFromFrames_ = false;
};

}  // namespace engine
