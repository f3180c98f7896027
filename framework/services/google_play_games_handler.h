#pragma once
// The framework's client of the platform game service: sign-in, the leaderboard and
// achievement screens, score and achievement reports, and the cloud copy of the framework
// record ("GameName"), reconciled with the device's file.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/platform/game_service.h"
#include "framework/hub/service_ports.h"

namespace framework {

class GooglePlayGamesHandler : public engine::MonoBehaviour, public GameServicePort {
    RR_COMPONENT(GooglePlayGamesHandler, engine::MonoBehaviour)
public:
    enum class SignInType : std::int32_t { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

    static inline engine::StaticInstance<GooglePlayGamesHandler> Instance;
    SignInType signInType = SignInType::NONE;
    bool isSignIn = false;
    engine::gameservice::SavedGameMetadata game;
    engine::gameservice::SavedGameClient* savedGameClient = nullptr;

    void Awake() override;

    void Initialize(SignInType type) { SignIn(type); }
    void SignIn(SignInType type);
    void Logout();
    void ReportScore(const std::string& leaderboardID, std::int64_t score);
    void ReportProgress(const std::string& achievmentID, double progress);
    void IncrementAchievement(const std::string& achievmentID, int steps);
    void OpenSavedGames(const std::string& filename);

    bool HubIsSignedIn() const override { return isSignIn; }
    void HubSignIn(std::int32_t type) override { SignIn(static_cast<SignInType>(type)); }
    void HubSignOut() override { Logout(); }
    void HubReportProgress(const std::string& id, double progress) override { ReportProgress(id, progress); }
    void HubReportScore(const std::string& id, std::int64_t score) override { ReportScore(id, score); }

private:
    void OnAuthenticated(bool success, const std::string& message);
    void OnSavedGameOpened(engine::gameservice::SavedGameRequestStatus status,
                           const engine::gameservice::SavedGameMetadata& metadata);
    void OnSavedGameRead(engine::gameservice::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data);
    void Upload(const std::string& text);
    // Keeps the service whose saved-game client is in use alive until the next opening.
    std::shared_ptr<engine::gameservice::GameService> savedGameService_;
};

// Moves on to the game's first scene (the hub's NextScene), through the start-up ad's handler
// (MenuAdHandler_Halvex) when it is there.
void LoadGameScene();

}  // namespace framework
