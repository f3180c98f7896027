#pragma once
// The engine's own analytics service: custom events.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class EngineAnalyticsHandler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(EngineAnalyticsHandler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<EngineAnalyticsHandler_Halvex> Instance;
    void Start() override { Instance = this; }
    void TrackEvent(const std::string& page);
    // One entry named as the event, holding the level as an integer.
    void TrackEvent(const std::string& page, int levelNo);
};

}  // namespace framework
