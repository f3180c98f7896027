#pragma once
// The timed free gift: a countdown on game time (so it stops while the game is paused) that
// makes a gift available each time it runs out. One per run; it survives scene loads and a
// later copy removes its own object. Not saved: every app start counts from the start values.
//
// The screens that offer the gift read `instance` and FreeGiftWon and restart it with
// StartCounter(); the caller pays the coins (500). A screen may also point TimerGui at a text
// of its own to have the clock shown there.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/text.h"

namespace game {

class FreeGiftCountDown : public engine::MonoBehaviour {
    RR_COMPONENT(FreeGiftCountDown, engine::MonoBehaviour)
public:
    static inline engine::Handle<FreeGiftCountDown> instance;
    static inline bool FreeGiftWon = false;

    float Minutes = 10;
    float Seconds = 0;
    bool CanCount = false;
    engine::Handle<engine::Text> TimerGui;
    engine::Handle<engine::Text> TimerText, DebugText;  // not used
    // The clock as last shown.
    std::string TimeText;

    void StartCounter();
    void StopCounter();
    void StopTimer();
    void SetTimePos();
    // One second of the countdown.
    void CountdownStep();

    void Start() override;

private:
    engine::Coroutine tick_;
    engine::Routine Tick();
    void startTick();
    void show();
};

}  // namespace game
