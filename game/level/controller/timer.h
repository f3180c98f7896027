#pragma once
// The level clock beside the controller on "GameManager": counts the time limit down on game
// time, shows it as m:ss and fails the level when it runs out.
//
// Time the player can neither use nor shorten is not counted: with `waitForDeparture` the clock
// starts when the train is first handed to the driver (after the opening boarding), and it stands
// still while a help pop-up covers the screen, freezing the game or not.
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/ui/text.h"

namespace game {

class Timer : public engine::MonoBehaviour {
    RR_COMPONENT(Timer, engine::MonoBehaviour)
public:
    float timeLeft = 0;
    bool stop = true;
    float minutes = 0;
    float seconds = 0;
    engine::Handle<engine::Text> text;
    // Set by the level's scene: count only from the first hand-back to the driver.
    bool waitForDeparture = false;

    // The clock of the level now running (kept readable for reports after the scene closes).
    static inline engine::StaticInstance<Timer> instance;

    void startTimer(float from);
    // One clock step on this frame's game-time delta (run every frame).
    void ClockStep();
    // Refreshes the clock text every 0.2 s of game time while the clock runs.
    engine::Routine DisplayClock();
    // "{0:0}:{1:00}" of the current minutes and seconds.
    std::string ClockText() const;
    // Whether this frame's time counts: the driver has the train and no help covers the screen.
    bool Counting();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool departed_ = false;
};

}  // namespace game
