#include "game/level/controls/turn_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(TurnSlider) {
    r.Field("Thumb", &TurnSlider::Thumb);
    r.Field("canvas", &TurnSlider::canvas);
    r.Field("initPos", &TurnSlider::initPos);
    r.Field("Dragging", &TurnSlider::Dragging);
    r.Field("MyRect", &TurnSlider::MyRect);
    r.Computed("OutputValue", [](const TurnSlider&) { return TurnSlider::OutputValue; });
    r.Field("pos", &TurnSlider::pos);
}

namespace {
// Thumb travel, in pixels, that chooses a side.
constexpr float kChoose = 5;
}  // namespace

void TurnSlider::Start() {
    OutputValue = 0;
    if (Thumb) initPos = Thumb->transform()->position();
    // The canvases here are screen overlays: world corners are already screen pixels.
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        const auto corners = rt->GetWorldCorners();
        const glm::vec3 topLeft = corners[1];
        const glm::vec3 bottomRight = corners[3];
        const float h = float(engine::Screen::height());
        MyRect = {topLeft.x, h - topLeft.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
    }
}

void TurnSlider::Update() {
    engine::GameObject* thumb = Thumb.get();
    if (!thumb) return;
    engine::Transform* t = thumb->transform();
    EngineController* gm = EngineController::instance.get();
    if (!Dragging) {
        // At rest the thumb shows where the points are set (the cab lever, a key or a pad keeps
        // a side), centred when nothing is chosen.
        glm::vec3 rest = initPos;
        if (gm && gm->Controls.left()) rest.x = MyRect.x;
        if (gm && gm->Controls.right()) rest.x = MyRect.x + MyRect.z;
        pos = t->position();
        if (pos != rest) {
            const float f = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
            t->SetPosition(pos + (rest - pos) * f);
        }
        return;
    }
    const int half = engine::Screen::width() / 2;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (!(touch.position.x < float(half))) continue;
        pos = t->position();
        pos.x = std::clamp(touch.position.x, MyRect.x, MyRect.x + MyRect.z);
        t->SetPosition(pos);
        const float d = pos.x - initPos.x;
        if (!gm) continue;
        if (d > kChoose) gm->turnLeft(false);
        else if (d < -kChoose) gm->turnLeft(true);
    }
}

void TurnSlider::OnPointerDown(const engine::PointerEventData&) {
    EngineController* gm = EngineController::instance.get();
    if (gm && gm->CurLevel == 2) {
        if (gm->TurnHelp) gm->TurnHelp->SetActive(false);
        engine::Time::SetTimeScale(1);
    }
    engine::Debug::LogDebug("Down");
    Dragging = true;
    EngineController::mouseOverUI = true;
}

void TurnSlider::OnPointerUp(const engine::PointerEventData&) {
    engine::Debug::LogDebug("Up");
    Dragging = false;
    if (EngineController* gm = EngineController::instance.get()) gm->resetTurns();
    EngineController::mouseOverUI = false;
}

}  // namespace game
