#include "game/progression/free_gift_button.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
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

namespace {

engine::Component* Countdown() { return engine::World::Get().FindComponentByClass("FreeGiftCountDown", true); }

nlohmann::json Read(const engine::Component& c, const char* field) {
    const engine::FieldInfo* f = c.GetClass().FindField(field);
    return f ? f->get(c) : nlohmann::json();
}

}  // namespace

bool FreeGiftButton::CountdownPresent() { return Countdown() != nullptr; }

bool FreeGiftButton::GiftWon() {
    engine::Component* c = Countdown();
    if (!c) return false;
    const nlohmann::json won = Read(*c, "FreeGiftWon");
    return won.is_boolean() && won.get<bool>();
}

std::string FreeGiftButton::TimeLeft() {
    engine::Component* c = Countdown();
    if (!c) return {};
    const nlohmann::json m = Read(*c, "Minutes"), s = Read(*c, "Seconds");
    if (!m.is_number() || !s.is_number()) return {};
    const int minutes = std::max(0, static_cast<int>(m.get<double>()));
    const int seconds = std::clamp(static_cast<int>(s.get<double>()), 0, 59);
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void FreeGiftButton::RestartCountdown() {
    engine::Component* c = Countdown();
    if (!c) return;
    if (const engine::OpInfo* op = c->GetClass().FindOp("StartCounter")) op->call(*c, {});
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
