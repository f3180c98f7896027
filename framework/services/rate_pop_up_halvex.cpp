#include "framework/services/rate_pop_up_halvex.h"

#include "engine/core/transform.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/analytics_handler_halvex.h"
#include "framework/services/game_data_handler.h"

namespace framework {

RR_REGISTER(RatePopUp_Halvex) {
    r.Field("selectedStars", &RatePopUp_Halvex::selectedStars);
    r.Field("Stars", &RatePopUp_Halvex::Stars);
    r.Field("RateButton", &RatePopUp_Halvex::RateButton);
    r.Field("ThankYouButton", &RatePopUp_Halvex::ThankYouButton);
    r.Field("RatePopUpObj", &RatePopUp_Halvex::RatePopUpObj);
    r.Op("EnableThankYou", &RatePopUp_Halvex::EnableThankYou);
    r.Op("EnableRate", &RatePopUp_Halvex::EnableRate);
    r.Op("RateButtonClicked", &RatePopUp_Halvex::RateButtonClicked);
    r.Op("ThankYouButtonClicked", &RatePopUp_Halvex::ThankYouButtonClicked);
    r.Op("StarPressed", &RatePopUp_Halvex::StarPressed);
}

namespace {

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// Marks the record rated; false when no record is loaded.
bool MarkRated() {
    GameDataHandler* data = GameDataHandler::Instance;
    if (!data || !data->GameData) return false;
    data->GameData->isRated = true;
    return true;
}

void SendStarRating() {
    if (AnalyticsHandler_Halvex* a = AnalyticsHandler_Halvex::Instance) a->SetReachedPage(std::string("Star_Rating"));
}

}  // namespace

void RatePopUp_Halvex::OnEnable() {
    LightStars(0);
    selectedStars = 0;
}

void RatePopUp_Halvex::LightStars(int count) {
    for (int i = 0; i < int(Stars.size()); ++i) {
        engine::GameObject* star = Stars[i].get();
        if (!star || star->transform()->childCount() == 0) continue;
        star->transform()->GetChild(0)->gameObject()->SetActive(i < count);
    }
}

void RatePopUp_Halvex::StarPressed(int n) {
    if (n < 0 || n > 4 || selectedStars >= n + 1) return;
    selectedStars = n + 1;
    if (selectedStars <= 3) EnableThankYou();
    else EnableRate();
    LightStars(selectedStars);
}

void RatePopUp_Halvex::EnableThankYou() {
    SetActive(RateButton, false);
    SetActive(ThankYouButton, true);
}

void RatePopUp_Halvex::EnableRate() {
    SetActive(ThankYouButton, false);
    SetActive(RateButton, true);
}

void RatePopUp_Halvex::RateButtonClicked(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
    if (!MarkRated()) return;
    SendStarRating();
    if (PluginManager::Instance) PluginManager::Instance->RateUS();
}

void RatePopUp_Halvex::ThankYouButtonClicked(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
    if (!MarkRated()) return;
    SendStarRating();
}

}  // namespace framework
