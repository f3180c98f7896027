#include "content/screens/screen_coins.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace content::screens {

RR_REGISTER(CoinBalanceText) {}

void CoinBalanceText::OnEnable() {
    Show(contract::Wallet::Balance());
    watch_ = contract::Wallet::Watch([this](int coins) { Show(coins); });
}

void CoinBalanceText::OnDisable() { watch_.Reset(); }

void CoinBalanceText::Show(int coins) {
    if (auto* t = GetComponent<engine::Text>()) t->text = std::to_string(coins);
}

}  // namespace content::screens
