#include "game/progression/free_gift_button.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "game/progression/free_gift_count_down.h"
#include "game/progression/local_text.h"

namespace game {

RR_REGISTER(FreeGiftButton) {
    r.Field("Panel", &FreeGiftButton::Panel);
    r.Field("PanelChild", &FreeGiftButton::PanelChild);
    r.Field("ClaimButton", &FreeGiftButton::ClaimButton);
    r.Field("Receiver", &FreeGiftButton::Receiver);
    r.Field("Caption", &FreeGiftButton::Caption);
    r.Field("ReadyCaption", &FreeGiftButton::ReadyCaption);
    r.Field("Face", &FreeGiftButton::Face);
    r.Op("Press", &FreeGiftButton::Press);
}

bool FreeGiftButton::CountdownPresent() { return FreeGiftCountDown::instance.get() != nullptr; }

bool FreeGiftButton::GiftWon() { return CountdownPresent() && FreeGiftCountDown::FreeGiftWon; }

std::string FreeGiftButton::TimeLeft() {
    const FreeGiftCountDown* c = FreeGiftCountDown::instance.get();
    if (!c) return {};
    const int minutes = std::max(0, static_cast<int>(c->Minutes));
    const int seconds = std::clamp(static_cast<int>(c->Seconds), 0, 59);
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void FreeGiftButton::RestartCountdown() {
    if (FreeGiftCountDown* c = FreeGiftCountDown::instance.get()) c->StartCounter();
}

void FreeGiftButton::ShowPanel(engine::GameObject* panel, engine::GameObject* claim, engine::GameObject* child) {
    if (panel) panel->SetActive(true);
    if (claim) {
        const glm::vec3 own = claim->transform()->localScale();
        engine::Tweens::ScaleFrom(claim, {0.2f, own.y, own.z}, {.time = 1, .ease = engine::Ease::OutElastic});
    }
    if (child) engine::Tweens::PunchRotation(child, {0, 0, 3}, {.time = 1.1f, .ease = engine::Ease::InOutElastic});
}

void FreeGiftButton::Update() {
    const bool present = CountdownPresent();
    if (Face && Face->activeSelf() != present) Face->SetActive(present);
    if (present && Caption) Caption->text = GiftWon() ? LocalText("GIFT_READY", ReadyCaption) : TimeLeft();
}

void FreeGiftButton::Press() {
    if (Receiver) {
        Receiver->SendMessage("showfreegift");
        return;
    }
    if (!GiftWon()) return;
    RestartCountdown();
    ShowPanel(Panel.get(), ClaimButton.get(), PanelChild.get());
}

}  // namespace game
