#pragma once
// A seven-slot reward calendar: one slot further each calendar day, back to the first slot after
// the seventh or after more than a day away. Its claims add up under their own key
// ("totalcoins"), not the coin balance. It shares "TotalDays" with the daily bonus, with another
// meaning, so a build places only one of the two.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/image.h"

namespace game {

class DailyRewardNew1 : public engine::MonoBehaviour {
    RR_COMPONENT(DailyRewardNew1, engine::MonoBehaviour)
public:
    static inline int totaldays = 7;
    static inline bool IsnewDay = false;

    std::vector<engine::Handle<engine::Image>> daytex;
    std::vector<glm::vec3> TodayPos, CheckPos;  // local positions of the markers, per slot
    engine::Handle<engine::GameObject> today, checkMark;
    std::vector<int> totalcoinsadded;
    bool isclaimClicked = false;
    double difference = 0;  // seconds since the calendar day began
    // What shows and hides; its own object when not set.
    engine::Handle<engine::GameObject> CalendarPanel;

    void dayCheck();
    void GiveGift();
    void ClaimBtn();
    void Check();

    void Start() override;

private:
    engine::GameObject* panel();
};

}  // namespace game
