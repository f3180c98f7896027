#include "framework/services/game_data_handler.h"

#include "engine/core/log.h"
#include "framework/services/game_constants_halvex.h"

namespace framework {

RR_REGISTER(GameDataHandler) {
    // The record as the report shows it: whether one is loaded, and its one field.
    r.Computed("hasRecord", [](const GameDataHandler& h) { return h.GameData.has_value(); });
    r.Computed("isRated", [](const GameDataHandler& h) { return h.GameData && h.GameData->isRated; });
    r.Op("NoInternetLoadGameData", &GameDataHandler::NoInternetLoadGameData);
    r.Op("InitGameData", &GameDataHandler::InitGameData);
    r.Op("CheckInItSave", &GameDataHandler::CheckInItSave);
}

void GameDataHandler::Awake() {
    Instance = this;
    GameData.reset();
}

void GameDataHandler::OnApplicationPause(bool paused) {
    if (paused) CheckInItSave();
}

void GameDataHandler::NoInternetLoadGameData() {
    const std::string& path = GameConstants_Halvex::LocalGameDataPath();
    std::string text = getLocalGameData(path);
    if (text.empty()) {
        InitGameData();
        SetLocalData(path, *GameData);
        return;
    }
    std::optional<::framework::GameData> parsed = GameDataFromText(text);
    GameData = parsed ? *parsed : ::framework::GameData{};
    CheckInItSave();
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
    GameDataFileRead read = ReadGameDataFile(filepath);
    switch (read.status) {
        case GameDataFileStatus::Loaded: return ToText(read.data);
        case GameDataFileStatus::Missing: return "";
        case GameDataFileStatus::Unreadable: break;
    }
    engine::Debug::LogError("GameData.dat could not be read (" + read.error + "); starting a new record");
    return "";
}

void GameDataHandler::SetLocalData(const std::string& filePath, const ::framework::GameData& gameData) {
    if (!GameData) return;
    std::string error;
    if (!WriteGameDataFile(filePath, gameData, &error))
        engine::Debug::LogError("GameData.dat could not be written: " + error);
}

void GameDataHandler::InitGameData() { GameData = ::framework::GameData{}; }

void GameDataHandler::CheckInItSave() {
    if (GameData) SetLocalData(GameConstants_Halvex::LocalGameDataPath(), *GameData);
}

}  // namespace framework
