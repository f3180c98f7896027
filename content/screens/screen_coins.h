#pragma once
// Keeps a text showing the coin balance, so a reward paid by a video or a gift shows at once: it
// watches the wallet while enabled.
#include "contract/wallet.h"
#include "engine/core/mono_behaviour.h"

namespace content::screens {

class CoinBalanceText : public engine::MonoBehaviour {
    RR_COMPONENT(CoinBalanceText, engine::MonoBehaviour)
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int coins);
    contract::Wallet::Subscription watch_;
};

}  // namespace content::screens
