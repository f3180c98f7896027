// The service hub in the scenario report: its fields (also after a scene change, the hub
// survives them) and the "ads" list of what the mediation asked, loaded, showed and rewarded.
#include <nlohmann/json.hpp>

#include "app/scenario/registry.h"
#include "app/scenario/scenario.h"
#include "framework/hub/plugin_manager.h"
#include "framework/ads/menu_ad_handler_halvex.h"
#include "framework/hub/server_data_handler.h"
#include "framework/services/game_data_handler.h"
#include "framework/services/halvex_lib_handler_halvex.h"

namespace app::scenario {

void RegisterHubReport() {
    RegisterReportedClass("PluginManager", [] { return framework::PluginManager::Instance.get(); });
    RegisterReportedClass("ServerDataHandler", [] { return framework::ServerDataHandler::Instance.get(); });
    RegisterReportedClass("HalvexLibHandler_Halvex", [] { return framework::HalvexLibHandler_Halvex::Instance.get(); });
    RegisterReportedClass("MenuAdHandler_Halvex", [] { return framework::MenuAdHandler_Halvex::Instance.get(); });
    RegisterReportedClass("GameDataHandler", [] { return framework::GameDataHandler::Instance.get(); });
    RegisterSection("ads", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& e : framework::PluginManager::AdEvents()) {
            nlohmann::json item = {{"t", e.t}, {"kind", e.kind}, {"op", e.op}};
            item["network"] = e.network.empty() ? nlohmann::json() : nlohmann::json(e.network);
            list.push_back(std::move(item));
        }
        // The slots as they stand at the end of the run.
        if (framework::PluginManager* hub = framework::PluginManager::Instance) {
            list.push_back({{"t", nullptr},
                            {"kind", "slots"},
                            {"op", "state"},
                            {"network", nullptr},
                            {"interstitial", framework::ToString(hub->LoadedAd)},
                            {"rewarded", framework::ToString(hub->LoadedRewardedAd)}});
        }
        return list;
    });
}

}  // namespace app::scenario
