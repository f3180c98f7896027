#pragma once
// Keeps a text showing the coin balance, so a reward paid by a video or a gift shows at once.
#include "engine/core/mono_behaviour.h"

namespace content::screens {

class CoinBalanceText : public engine::MonoBehaviour {
    RR_COMPONENT(CoinBalanceText, engine::MonoBehaviour)
public:
    void Update() override;
};

}  // namespace content::screens
