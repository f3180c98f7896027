#pragma once
// Loads the framework's own record from "GameData.dat" on every way into the game and writes it
// back at fixed moments (after each load, on pause, on quit, when the exit page closes the app).
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "framework/hub/service_ports.h"
#include "framework/services/game_data.h"

namespace framework {

class GameDataHandler : public engine::MonoBehaviour, public GameDataPort {
    RR_COMPONENT(GameDataHandler, engine::MonoBehaviour)
public:
    static inline engine::StaticInstance<GameDataHandler> Instance;
    // Empty until the first load, so nothing is written before it.
    std::optional<::framework::GameData> GameData;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void NoInternetLoadGameData();
    // The record's text form in that file; empty when the file does not exist. A file that is
    // not one GameData record is logged and also answers empty, so a new record replaces it.
    std::string getLocalGameData(const std::string& filepath);
    // Writes `gameData`; nothing while the handler holds no record.
    void SetLocalData(const std::string& filePath, const ::framework::GameData& gameData);
    void InitGameData();
    void CheckInItSave();

    void HubNoInternetLoadGameData() override { NoInternetLoadGameData(); }
    bool HubHasRecord() const override { return GameData.has_value(); }
    bool HubIsRated() const override { return GameData && GameData->isRated; }
};

}  // namespace framework
