#pragma once
// Share buttons that start Android share intents directly, without the native plugin.
#include <string>

#include "engine/core/mono_behaviour.h"

namespace framework {

class Share1 : public engine::MonoBehaviour {
    RR_COMPONENT(Share1, engine::MonoBehaviour)
public:
    // The game's title ("services.gameTitle", else the product name).
    static std::string subject();
    // The game's store page link.
    static std::string body();

    void ShareFb();
    void ShareWhatsApp();
    void ShareNow() {}
};

}  // namespace framework
