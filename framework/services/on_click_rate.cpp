#include "framework/services/on_click_rate.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "framework/services/rate_pop_up_halvex.h"

namespace framework {

RR_REGISTER(OnClickRate) { r.Op("Pressed", &OnClickRate::Pressed); }

void OnClickRate::Start() {
    button = GetComponent<engine::Button>();
    engine::Handle<OnClickRate> self(this);
    if (engine::Button* b = button.get()) b->onClick.AddListener([self] {
        if (OnClickRate* star = self.get()) star->Pressed();
    });
}

void OnClickRate::Pressed() {
    const std::string& name = gameObject()->name;
    int n = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) {
        engine::Debug::LogError("Rating star \"" + name + "\" is not named by its position (0 to 4)");
        return;
    }
    if (RatePopUp_Halvex* popUp = RatePopUp_Halvex::Instance) popUp->StarPressed(n);
}

}  // namespace framework
