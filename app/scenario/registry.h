#pragma once
#include <map>
#include <vector>

#include "app/scenario/scenario.h"

namespace app::scenario {

struct Registry {
    std::map<std::string, StepFn> steps;
    std::map<std::string, CondFn> conditions;
    std::map<std::string, std::function<nlohmann::json()>> sections;
    std::vector<std::function<void(nlohmann::json&)>> texts;
    std::vector<std::pair<std::string, std::function<engine::Component*()>>> classes;
    std::vector<std::function<void(const std::string&)>> preparers;
    std::vector<std::function<void(Run&)>> afterStep;
};
Registry& registry();

// The steps, conditions and sections this layer serves.
void RegisterBuiltins();
// Pointer steps on widgets and 3D objects, and the texts of the report.
void RegisterUiSteps();
// The "requests" section.
void RegisterNetSections();
// The "sdk" step and the report's platform sections ("native", "ads", "analytics", "toasts", "sdk").
void RegisterSdkSteps();
// The "layout" section (texts that do not fit, checked after every step) and the "screen" step.
void RegisterLayoutReport();
// EngineController, Timer and the level table in the report's fields.
void RegisterLevelReport();
// The "review" section: the summary of the last level's run record.
void RegisterReviewReport();
// PluginManager and ServerDataHandler in the report's fields, and the "ads" section.
void RegisterHubReport();

}  // namespace app::scenario
