#pragma once
// Starts the push service, except on one family of devices that cannot run it.
#include <string>

#include "engine/core/mono_behaviour.h"

namespace framework {

class OneSignalHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(OneSignalHandler_Halvex, engine::MonoBehaviour)
public:
    // The push service's app id; without one set on the component, the "services.oneSignalId"
    // setting.
    std::string OneSignalID;
    static inline bool requiresUserPrivacyConsent = false;

    void Start() override;
};

}  // namespace framework
