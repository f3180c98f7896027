#include "content/screens/screen_back_key.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace content::screens {

RR_REGISTER(ScreenBackKey) {
    r.Field("target", &ScreenBackKey::target);
    r.Field("operation", &ScreenBackKey::operation);
}

void ScreenBackKey::Update() {
    if (!target || operation.empty() || !engine::Input::GetKeyDownUnused("Escape")) return;
    engine::Input::UseKeyDown("Escape");
    target->SendMessage(operation);
}

}  // namespace content::screens
