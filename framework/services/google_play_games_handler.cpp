#include "framework/services/google_play_games_handler.h"
#include "contract/local_text.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "framework/hub/component_lookup.h"
#include "framework/hub/on_main.h"
#include "framework/hub/plugin_manager.h"
#include "framework/services/game_constants_halvex.h"
#include "framework/services/game_data_handler.h"

namespace framework {

namespace gs = engine::gameservice;

RR_REGISTER(GooglePlayGamesHandler) {
    r.Field("isSignIn", &GooglePlayGamesHandler::isSignIn);
    r.Field("signInType", &GooglePlayGamesHandler::signInType);
    r.Op("SignIn", &GooglePlayGamesHandler::SignIn);
    r.Op("Initialize", &GooglePlayGamesHandler::Initialize);
    r.Op("Logout", &GooglePlayGamesHandler::Logout);
    r.Op("OpenSavedGames", &GooglePlayGamesHandler::OpenSavedGames);
}

namespace {

void LoadRecord() {
    if (GameDataHandler* data = GameDataHandler::Instance) data->NoInternetLoadGameData();
}

std::vector<std::uint8_t> Ascii(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

void LoadGameScene() {
    // "LoadGameScene" is the start-up ad's own way on (MenuAdHandler_Halvex, in "BaseScene").
    if (CallOp(FindLive("MenuAdHandler_Halvex"), "LoadGameScene")) return;
    if (PluginManager::Instance) engine::SceneManager::LoadScene(PluginManager::Instance->NextScene);
}

void GooglePlayGamesHandler::Awake() {
    Instance = this;
    NoteMainThread();
}

void GooglePlayGamesHandler::SignIn(SignInType type) {
    if (!PluginManager::Online()) {
        if (type != SignInType::NONE && PluginManager::Instance) PluginManager::Instance->ShowToast(contract::LocalText("NoInternet", "Internet Not Available"));
        return;
    }
    signInType = type;
    gs::GameService& service = gs::GameService::Get();
    service.InitializeInstance(gs::ClientConfiguration::DefaultConfiguration());
    service.SetDebugLogEnabled(true);
    service.Activate();
    // The service answers on a thread of its choosing; the answer loads the record and scenes.
    Weak<GooglePlayGamesHandler> self(this);
    service.Authenticate([self](bool success, const std::string& message) {
        OnMain([self, success, message] {
            if (GooglePlayGamesHandler* h = self.get()) h->OnAuthenticated(success, message);
        });
    });
}

void GooglePlayGamesHandler::OnAuthenticated(bool success, const std::string& message) {
    isSignIn = success;
    if (PluginManager::Instance) PluginManager::Instance->OnSignIn(success);
    engine::Debug::LogError(std::string("Authentication::::") + (success ? "True" : "False") + message);
    if (success) {
        switch (signInType) {
            case SignInType::LEADERBOARD: gs::GameService::Get().ShowLeaderboardUI(); break;
            case SignInType::ACHEIVMENTS: gs::GameService::Get().ShowAchievementsUI(); break;
            case SignInType::CLOUD_DATA:
                OpenSavedGames("GameName");
                engine::Debug::LogError("Login Success");
                break;
            case SignInType::NONE: {
                LoadRecord();
                const std::string next = PluginManager::Instance ? PluginManager::Instance->NextScene : "";
                if (engine::SceneManager::GetActiveScene().name != next) LoadGameScene();
                break;
            }
        }
        return;
    }
    if (signInType == SignInType::CLOUD_DATA || signInType == SignInType::NONE) {
        LoadRecord();
        LoadGameScene();
    }
}

void GooglePlayGamesHandler::Logout() {
    gs::GameService::Get().SignOut();
    isSignIn = false;
    if (PluginManager::Instance) PluginManager::Instance->OnSignOut(false);
}

void GooglePlayGamesHandler::ReportScore(const std::string& leaderboardID, std::int64_t score) {
    if (PluginManager::Online()) gs::GameService::Get().ReportScore(static_cast<long long>(score), leaderboardID);
}

void GooglePlayGamesHandler::ReportProgress(const std::string& achievmentID, double progress) {
    if (PluginManager::Online()) gs::GameService::Get().ReportProgress(achievmentID, progress);
}

void GooglePlayGamesHandler::IncrementAchievement(const std::string& achievmentID, int steps) {
    if (PluginManager::Online()) gs::GameService::Get().IncrementAchievement(achievmentID, steps);
}

void GooglePlayGamesHandler::OpenSavedGames(const std::string& filename) {
    std::shared_ptr<gs::GameService> service = engine::ServiceSlot<gs::GameService>::Shared();
    Weak<GooglePlayGamesHandler> self(this);
    service->SavedGame().OpenWithAutomaticConflictResolution(
        filename, gs::DataSource::ReadCacheOrNetwork, gs::ConflictResolutionStrategy::UseMostRecentlySaved,
        [self, service](gs::SavedGameRequestStatus status, const gs::SavedGameMetadata& metadata) {
            OnMain([self, service, status, metadata] {
                GooglePlayGamesHandler* h = self.get();
                if (!h) return;
                h->savedGameService_ = service;
                h->savedGameClient = &service->SavedGame();
                h->OnSavedGameOpened(status, metadata);
            });
        });
}

void GooglePlayGamesHandler::OnSavedGameOpened(gs::SavedGameRequestStatus status, const gs::SavedGameMetadata& metadata) {
    if (status != gs::SavedGameRequestStatus::Success) {
        LoadGameScene();
        return;
    }
    game = metadata;
    Weak<GooglePlayGamesHandler> self(this);
    savedGameClient->ReadBinaryData(game, [self](gs::SavedGameRequestStatus s, const std::vector<std::uint8_t>& data) {
        OnMain([self, s, data] {
            if (GooglePlayGamesHandler* h = self.get()) h->OnSavedGameRead(s, data);
        });
    });
}

void GooglePlayGamesHandler::OnSavedGameRead(gs::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data) {
    GameDataHandler* handler = GameDataHandler::Instance;
    if (status != gs::SavedGameRequestStatus::Success || !handler) {
        LoadRecord();
        LoadGameScene();
        return;
    }
    const std::string cloud(data.begin(), data.end());
    const std::string& path = GameConstants_Halvex::LocalGameDataPath();
    const std::string local = handler->getLocalGameData(path);
    // The device's own file wins when it exists; the cloud copy only seeds a device without one.
    // Cloud text that is not a record counts as no cloud copy.
    std::optional<GameData> fromCloud = cloud.empty() ? std::nullopt : GameDataFromText(cloud);
    bool upload = true;
    if (!local.empty()) {
        handler->GameData = GameDataFromText(local).value_or(GameData{});
        engine::Debug::LogError("Local Data::::" + local);
        if (!cloud.empty()) engine::Debug::LogError("Cloud Data::::" + cloud);
    } else if (fromCloud) {
        handler->GameData = *fromCloud;
        engine::Debug::LogError("Cloud Data::::" + cloud);
        upload = false;
    } else {
        handler->InitGameData();
        engine::Debug::LogError("Local Data::::New Data");
        engine::Debug::LogError("Cloud Data::::New Data");
    }
    handler->SetLocalData(path, *handler->GameData);
    if (upload) Upload(ToText(*handler->GameData));
    LoadGameScene();
}

void GooglePlayGamesHandler::Upload(const std::string& text) {
    if (!savedGameClient) return;
    savedGameClient->CommitUpdate(game, gs::SavedGameMetadataUpdate{}, Ascii(text),
                                  [](gs::SavedGameRequestStatus, const gs::SavedGameMetadata&) {});
}

}  // namespace framework
