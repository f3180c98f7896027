#pragma once
// Tells the maker's install counter once per installation that the game was installed; a
// failed count is tried again at the next start.
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"

namespace framework {

class TrackInstallsHandler : public engine::MonoBehaviour {
    RR_COMPONENT(TrackInstallsHandler, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<TrackInstallsHandler> Instance;
    // The counter's server; empty follows the endpoint settings.
    std::string TrackServer;

    void Awake() override;
    engine::Routine Initialize();
};

}  // namespace framework
