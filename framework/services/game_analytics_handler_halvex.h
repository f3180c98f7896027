#pragma once
// GameAnalytics design events; the screens also send their own events straight here.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class GameAnalytics_Handler_Halvex : public engine::MonoBehaviour {
    RR_COMPONENT(GameAnalytics_Handler_Halvex, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<GameAnalytics_Handler_Halvex> Instance;
    void Awake() override { Instance = this; }
    void Start() override;
    void TrackCustomEvent(const std::string& page);
    // The level travels as the event's floating-point value.
    void TrackCustomEvent(const std::string& page, int levelNo);
};

}  // namespace framework
