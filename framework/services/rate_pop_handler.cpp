#include "framework/services/rate_pop_handler.h"

#include <algorithm>

#include "framework/hub/server_data_handler.h"
#include "framework/services/game_data_handler.h"

namespace framework {

RR_REGISTER(RatePopHandler) {
    r.Field("RatePopObj", &RatePopHandler::RatePopObj);
    r.Op("ShowRatePopUp", &RatePopHandler::ShowRatePopUp);
}

void RatePopHandler::ShowRatePopUp(int levelNumber) {
    ServerDataHandler* config = ServerDataHandler::Instance;
    if (!config || !config->BaseData) return;
    const auto& rate = config->BaseData->RatePopUp;
    if (!rate.isEnabled || std::find(rate.levelNumbers.begin(), rate.levelNumbers.end(), levelNumber) == rate.levelNumbers.end())
        return;
    GameDataHandler* data = GameDataHandler::Instance;
    if (!data || !data->GameData || data->GameData->isRated) return;
    if (engine::GameObject* popUp = RatePopObj.get()) popUp->SetActive(true);
}

}  // namespace framework
