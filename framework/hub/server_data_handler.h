#pragma once
// Fetches the two configuration records once at start-up, falls back to the packaged copies
// (content/config/<name>.txt) when a fetch fails or its reply is not a valid record, and tells
// the hub when both are in.
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/services/server_config.h"

namespace framework {

class ServerDataHandler : public engine::MonoBehaviour {
    RR_COMPONENT(ServerDataHandler, engine::MonoBehaviour)
public:
    std::optional<struct CommonData> CommonData;
    std::optional<struct BaseData> BaseData;
    bool isInitilized = false;
    static inline engine::StaticInstance<ServerDataHandler> Instance;
    std::string CommomDataFileName = "CommonData";
    std::string BaseDataFileName = "BaseData";

    void Awake() override;
    engine::Routine LoadServerData();
};

// The loaded configuration records, or null (offline start, not yet loaded).
const BaseData* LoadedBaseData();
const CommonData* LoadedCommonData();
// Asks the framework's data file to load (the saved data every way into the game needs).
void LoadFrameworkData();
// The scene of the start-up ad, between the start-up scene and the game.
inline constexpr const char* kBaseScene = "BaseScene";

}  // namespace framework
