#include "game/progression/free_gift_count_down.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game {

RR_REGISTER(FreeGiftCountDown) {
    r.Field("Minutes", &FreeGiftCountDown::Minutes);
    r.Field("Seconds", &FreeGiftCountDown::Seconds);
    r.Field("CanCount", &FreeGiftCountDown::CanCount);
    r.Field("TimerGui", &FreeGiftCountDown::TimerGui);
    r.Field("TimeText", &FreeGiftCountDown::TimeText);
    r.Computed("FreeGiftWon", [](const FreeGiftCountDown&) { return FreeGiftCountDown::FreeGiftWon; });
    r.Op("StartCounter", &FreeGiftCountDown::StartCounter);
    r.Op("StopCounter", &FreeGiftCountDown::StopCounter);
    r.Op("StopTimer", &FreeGiftCountDown::StopTimer);
    r.Op("SetTimePos", &FreeGiftCountDown::SetTimePos);
}

void FreeGiftCountDown::Start() {
    if (instance.get() && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    CanCount = true;
    startTick();
}

void FreeGiftCountDown::StartCounter() {
    FreeGiftWon = false;
    engine::Debug::LogDebug("Start");
    CanCount = true;
    Minutes = 10;
    Seconds = 0;
    // One clock only: a restart replaces the running tick instead of adding a second one.
    startTick();
}

void FreeGiftCountDown::StopCounter() {
    engine::Debug::LogDebug("Stoped");
    if (CanCount) {
        Minutes = 0;
        Seconds = 0;
        CanCount = false;
    }
}

void FreeGiftCountDown::StopTimer() {
    Minutes = 0;
    Seconds = 0;
}

void FreeGiftCountDown::SetTimePos() {
    engine::Text* t = TimerGui.get();
    if (!t) return;
    auto* rt = t->GetComponent<engine::RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0.76f, 0.7f};
    rt->anchoredPosition = {0, 0};
}

void FreeGiftCountDown::startTick() {
    if (tick_.IsRunning()) StopCoroutine(tick_);
    tick_ = StartCoroutine(Tick());
}

engine::Routine FreeGiftCountDown::Tick() {
    while (CanCount) {
        co_await engine::WaitForSeconds(1);
        if (!CanCount) break;
        CountdownStep();
    }
    engine::Debug::LogDebug("Nocount");
}

void FreeGiftCountDown::CountdownStep() {
    if (Seconds <= 0) {
        Minutes -= 1;
        engine::Debug::LogDebug("Min");
        Seconds = 60;
    }
    if (Minutes >= 0) {
        Seconds -= 1;
        show();
    }
    if (Minutes <= 0 && Seconds <= 0) {
        Minutes = 10;
        Seconds = 0;
        FreeGiftWon = true;
    }
}

void FreeGiftCountDown::show() {
    const int m = int(Minutes), s = int(Seconds);
    TimeText = std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
    if (engine::Text* t = TimerGui.get()) t->text = TimeText;
}

}  // namespace game
