#pragma once
// The daily streak bonus over the menu: on a new day the bonus page opens and pays 1000 coins
// on the first day of a streak, up to 7000 from the seventh consecutive day on; a missed day
// starts the streak again. Claiming closes the page and marks the day as taken.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mono_behaviour.h"
#include "engine/platform/device_clock.h"
#include "engine/ui/text.h"
#include "game/localization/observer.h"

namespace game {

class DailyBonusScript;

// Keeps the seventh tile's label in the chosen language once the page has shown it.
class DailyBonusDayText : public Observer {
    RR_COMPONENT(DailyBonusDayText, Observer)
public:
    engine::Handle<DailyBonusScript> bonus;
    void OnLanguageChanged(const std::string& value) override;
};

class DailyBonusScript : public engine::MonoBehaviour {
    RR_COMPONENT(DailyBonusScript, engine::MonoBehaviour)
public:
    DailyBonusScript();

    engine::Handle<engine::GameObject> DailyBonusObj, MenuObj;
    // The device's date when the component was made.
    engine::LocalDateTime currentdate;
    engine::Handle<engine::AudioSource> clickz;
    engine::Handle<engine::GameObject> TodayClaimBtn;
    engine::Handle<engine::GameObject> Day1, Day2, Day3, Day4, Day5, Day6, Day7;
    engine::Handle<engine::GameObject> Right1, Right2, Right3, Right4, Right5, Right6, Right7;
    std::vector<engine::Handle<engine::GameObject>> TodayText;  // entry day - 1
    engine::Handle<engine::Text> DayText;  // the seventh tile's label
    int HowManyDays = 0;

    // Coins of streak day n (1000 … 7000).
    static int AmountForDay(int n);

    void GiveDailyBonus();
    void DailyFunction(std::string button);
    void ClaimBtnAction();

    void Start() override;

private:
    friend class DailyBonusDayText;
    int shownDay_ = 0;  // the day the seventh tile names, 0 before the page opens
    engine::Handle<DailyBonusDayText> dayTextObserver_;
    void showDayText();
    engine::GameObject* day(int n) const;
    engine::GameObject* right(int n) const;
};

}  // namespace game
