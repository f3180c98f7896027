#include "game/level/controls/check_mouse_over_ui.h"

#include "engine/core/log.h"
#include "game/level/controller/engine_controller.h"

namespace game {

RR_REGISTER(CheckMouseOverUI) {}

void CheckMouseOverUI::OnPointerEnter(const engine::PointerEventData&) {
    EngineController::mouseOverUI = true;
    engine::Debug::LogDebug("UiEnter");
}

void CheckMouseOverUI::OnPointerExit(const engine::PointerEventData&) {
    EngineController::mouseOverUI = false;
    engine::Debug::LogDebug("UiExit");
}

void CheckMouseOverUI::OnPointerUp(const engine::PointerEventData&) {
    EngineController::mouseOverUI = false;
    engine::Debug::LogDebug("UiUp");
}

}  // namespace game
