// The scenario runner's {"autopilot": "on" | "off"} step, and the level table a scenario needs
// when it starts straight in a level.
#include <string>

#include "app/autopilot/autopilot.h"
#include "app/scenario/scenario.h"
#include "content/level/level_builder.h"
#include "content/level/level_table.h"

namespace app::autopilot {

void RegisterScenarioSupport() {
    scenario::RegisterStep("autopilot", [](scenario::Run&, const nlohmann::json& v, std::string& why) {
        if (v == "on" || v == true) {
            SetEnabled(true);
            return true;
        }
        if (v == "off" || v == false) {
            SetEnabled(false);
            return true;
        }
        why = "autopilot wants \"on\" or \"off\"";
        return false;
    });
    // A level is normally entered from the map, whose pop-up holds the level table.
    scenario::RegisterStartPreparer([](const std::string& scene) {
        if (content::IsLevelSceneName(scene))
            content::PrepareLevelTable();
    });
}

}  // namespace app::autopilot
