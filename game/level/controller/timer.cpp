#include "game/level/controller/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(Timer) {
    r.Field("timeLeft", &Timer::timeLeft);
    r.Field("stop", &Timer::stop);
    r.Field("minutes", &Timer::minutes);
    r.Field("seconds", &Timer::seconds);
    r.Field("text", &Timer::text);
    r.Field("waitForDeparture", &Timer::waitForDeparture);
    r.Op("startTimer", &Timer::startTimer);
    r.Op("ClockStep", &Timer::ClockStep);
    r.Op("DisplayClock", &Timer::DisplayClock);
}

void Timer::Awake() { instance = this; }

void Timer::Start() {
    if (EngineController* gm = GetComponent<EngineController>()) text = gm->TimerText;
}

void Timer::OnDestroy() { instance.KeepCopyOf(this); }

void Timer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    ClockStep();
    StartCoroutine(DisplayClock());
}

void Timer::Update() { ClockStep(); }

void Timer::ClockStep() {
    EngineController* gm = GetComponent<EngineController>();
    // A completed level is not failed by the clock running out while the drop-off shot plays.
    if (gm && gm->State == Gamestate::LevelCompleted) {
        stop = true;
        return;
    }
    if (!stop) {
        if (Counting()) timeLeft -= engine::Time::deltaTime();
        minutes = std::floor(timeLeft / 60.0f);
        seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
        if (minutes < 0) {
            stop = true;
            minutes = 0;
            seconds = 0;
        }
    }
    if (timeLeft <= 0 && gm) {
        gm->State = Gamestate::LevelFailed;
        gm->failTyepe = FailType::TimeOut;
        engine::SceneManager::LoadScene("LevelFail");
    }
}

bool Timer::Counting() {
    EngineController* gm = GetComponent<EngineController>();
    if (!gm) return true;
    if (waitForDeparture && !departed_) {
        // The opening shot hides the HUD until the doors have closed and the train is handed over.
        if (!gm->GameStarted || !gm->HUD || !gm->HUD->activeInHierarchy() || gm->inAction) return false;
        departed_ = true;
    }
    for (const auto* help : {&gm->AccelHelp, &gm->SwipeHelp, &gm->BrakeHelp, &gm->TurnHelp, &gm->CameraHelp, &gm->HornXP,
                             &gm->SignalHelpr, &gm->Combo1, &gm->Combo2})
        if (*help && (*help)->activeInHierarchy()) return false;
    return true;
}

std::string Timer::ClockText() const {
    char buf[32];
    // Whole minutes; seconds rounded half away from zero, at least two digits.
    std::snprintf(buf, sizeof buf, "%.0f:%02ld", double(minutes), std::lround(double(seconds)));
    return buf;
}

engine::Routine Timer::DisplayClock() {
    while (!stop) {
        if (!text) {
            if (EngineController* gm = GetComponent<EngineController>()) text = gm->TimerText;
        }
        if (text) text->text = ClockText();
        co_await engine::WaitForSeconds(0.2f);
    }
}

}  // namespace game
