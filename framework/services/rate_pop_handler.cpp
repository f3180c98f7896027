#include "framework/services/rate_pop_handler.h"

#include "framework/hub/plugin_manager.h"
#include "framework/services/game_data_handler.h"

namespace framework {

RR_REGISTER(RatePopHandler) {
    r.Field("RatePopObj", &RatePopHandler::RatePopObj);
    r.Op("ShowRatePopUp", &RatePopHandler::ShowRatePopUp);
}

void RatePopHandler::ShowRatePopUp(int levelNumber) {
    if (!PluginManager::RatePopUpDue(levelNumber, GameDataHandler::Instance.get())) return;
    if (engine::GameObject* popUp = RatePopObj.get()) popUp->SetActive(true);
}

}  // namespace framework
