#include "app/scenario/registry.h"

namespace app::scenario {

Registry& registry() {
    static Registry r;
    return r;
}

void RegisterStep(const std::string& key, StepFn fn) { registry().steps[key] = std::move(fn); }
void RegisterCondition(const std::string& key, CondFn fn) { registry().conditions[key] = std::move(fn); }
void RegisterSection(const std::string& key, std::function<nlohmann::json()> fn) {
    registry().sections[key] = std::move(fn);
}
void RegisterTextsProvider(std::function<void(nlohmann::json&)> fn) { registry().texts.push_back(std::move(fn)); }
void RegisterReportedClass(const std::string& className, std::function<engine::Component*()> fallback) {
    for (auto& c : registry().classes)
        if (c.first == className) {
            c.second = std::move(fallback);
            return;
        }
    registry().classes.emplace_back(className, std::move(fallback));
}
void RegisterStartPreparer(std::function<void(const std::string&)> fn) {
    registry().preparers.push_back(std::move(fn));
}

void RegisterAfterStep(std::function<void(Run&)> fn) { registry().afterStep.push_back(std::move(fn)); }

}  // namespace app::scenario
