#include "content/screens/screen_coins.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progression/progress_keys.h"

namespace content::screens {

RR_REGISTER(CoinBalanceText) {}

void CoinBalanceText::Update() {
    if (auto* t = GetComponent<engine::Text>()) t->text = std::to_string(game::progress::Coins());
}

}  // namespace content::screens
