#pragma once
// The daily bonus page over the menu: seven day tiles with their amounts, "today" labels and
// tick marks, and the claim button; wired to the DailyBonusScript on `owner`.
#include "engine/core/game_object.h"

namespace game {
class DailyBonusScript;
}

namespace content::screens {

engine::GameObject* BuildDailyBonusPanel(engine::GameObject* canvas, game::DailyBonusScript& bonus, engine::GameObject* owner);

}  // namespace content::screens
