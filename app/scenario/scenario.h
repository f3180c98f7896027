#pragma once
// The scenario runner: scripted input against the real game, headless, and a JSON report.
// Later layers add steps, conditions and report sections through the registries below, so
// the file format only ever gains keys.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario/log_keeper.h"

namespace engine {
class Component;
}

namespace app::scenario {

class Run;

// A step handler: false with a one-line reason fails the scenario.
using StepFn = std::function<bool(Run& run, const nlohmann::json& value, std::string& why)>;
void RegisterStep(const std::string& key, StepFn fn);

// A condition handler for `until`: returns whether it holds; sets `why` for a malformed one.
using CondFn = std::function<bool(Run& run, const nlohmann::json& cond, std::string& why)>;
void RegisterCondition(const std::string& key, CondFn fn);

// Report sections (toasts, native, ads, ...): each returns its JSON value at report time.
void RegisterSection(const std::string& key, std::function<nlohmann::json()> fn);
// Texts of the live UI and 3D texts, by object name.
void RegisterTextsProvider(std::function<void(nlohmann::json& texts)> fn);
// A class whose fields the report lists; `fallback` gives the component a static instance
// still holds after its scene closed (may be empty).
void RegisterReportedClass(const std::string& className, std::function<engine::Component*()> fallback = {});
// Runs after the start frame and after every step (state checks that watch the whole run).
void RegisterAfterStep(std::function<void(Run& run)> fn);
// Runs before the first frame when a scenario starts in a named scene.
void RegisterStartPreparer(std::function<void(const std::string& scene)> fn);

class Run {
public:
    explicit Run(double frameDt) : frameDt_(frameDt) {}
    void Frame();
    void Frames(long n);
    double frameDt() const { return frameDt_; }
    double now() const;  // unscaled seconds since the run started

    // Reading state the way reports and conditions do.
    nlohmann::json Fields() const;
    nlohmann::json FieldValue(const std::string& classDotField, bool& found) const;
    engine::Component* ReportedComponent(const std::string& className) const;
    nlohmann::json Texts() const;

    LogKeeper log;
    std::vector<nlohmann::json> scenes;
    std::vector<nlohmann::json> snapshots;
    bool quit = false;

private:
    double frameDt_;
};

struct Options {
    std::string dataDir;    // empty: a fresh folder for this run
    std::string settingsFile;
    std::vector<std::string> assignments;
    std::string outFile;    // empty: standard output
    bool verbose = false;   // debug lines on standard error too
};

// Exit status: 0 every step ran, 1 a step failed, 2 the file does not parse.
int RunFile(const std::string& path, const Options& options);

// The longest a single step may run frames for (a day of game time): a bigger number is a typo or
// an overflow, not a test.
inline constexpr double kMaxStepSeconds = 86400;
// `v` as seconds from 0 to kMaxStepSeconds; false with a reason naming `what` otherwise.
bool ReadSeconds(const nlohmann::json& v, double& out, std::string& why, const std::string& what);
// Frames that make up `seconds` (from ReadSeconds) at the run's frame step.
long FramesFor(const Run& run, double seconds);
// At least one frame, then until the input queue is drained, so the game has seen the event.
void SettleInput(Run& run);

// Condition evaluation, shared with later step handlers.
bool Evaluate(Run& run, const nlohmann::json& cond, std::string& why);
// Compares with the keys eq, ne, lt, le, gt, ge found in `cond`; false when none is given.
bool Compare(const nlohmann::json& value, const nlohmann::json& cond, std::string& why);

}  // namespace app::scenario
