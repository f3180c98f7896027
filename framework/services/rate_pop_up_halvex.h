#pragma once
// The in-game rating pop-up: five stars, a rate button for 4 or 5 stars (to the store) and a
// thank-you button for 1 to 3. Either way the player is not asked again.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class RatePopUp_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(RatePopUp_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<RatePopUp_Halvex> Instance;
    int selectedStars = 0;
    // The five stars in order; the first child of each is its lit image.
    std::vector<engine::Handle<engine::GameObject>> Stars;
    engine::Handle<engine::GameObject> RateButton;
    engine::Handle<engine::GameObject> ThankYouButton;
    engine::Handle<engine::GameObject> RatePopUpObj;

    void Awake() override { Instance = this; }
    void OnEnable() override;

    // Star n (0 to 4) was pressed; a choice only ever goes up.
    void StarPressed(int n);
    void EnableThankYou();
    void EnableRate();
    void RateButtonClicked(engine::GameObject* obj);
    void ThankYouButtonClicked(engine::GameObject* obj);

private:
    void LightStars(int count);
};

}  // namespace framework
