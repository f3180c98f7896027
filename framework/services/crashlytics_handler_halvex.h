#pragma once
// Crashlytics custom events.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class CrashlyticsHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(CrashlyticsHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<CrashlyticsHandler_Halvex> Instance;
    void Awake() override { Instance = this; }
    // One attribute "samba" = "samba".
    void TrackCustomEvent(const std::string& page);
    // One attribute named as the event, holding the level in decimal.
    void TrackCustomEvent(const std::string& page, int levelNo);
};

}  // namespace framework
