#pragma once
// The platform's game service: sign-in, the built-in leaderboard and achievement screens, score
// and achievement reports, and saved games in the cloud (open by name with automatic conflict
// resolution, read bytes, commit bytes with a metadata change). Answers arrive on the thread the
// service chooses (main by default; see the stand-in's "thread").
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/service_slot.h"

namespace engine::gameservice {

struct ClientConfiguration {
    bool savedGames = true;
    static ClientConfiguration DefaultConfiguration() { return {}; }
};

enum class SavedGameRequestStatus { Success = 1, TimeoutError = -1, InternalError = -2, AuthenticationError = -3, BadInputError = -4 };
enum class DataSource { ReadCacheOrNetwork = 1, ReadNetworkOnly = 2 };
enum class ConflictResolutionStrategy { UseLongestPlaytime = 1, UseOriginal = 2, UseUnmerged = 3, UseManual = 4, UseLastKnownGood = 5, UseMostRecentlySaved = 6 };

struct SavedGameMetadata {
    std::string Filename;
    bool IsOpen = false;
    std::string Description;
    double TotalTimePlayedSeconds = 0;
    long long LastModifiedTimestamp = 0;  // milliseconds since 1970
};
// What a commit changes besides the bytes; unset members stay as they were.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> playedTimeSeconds;
    std::optional<std::vector<std::uint8_t>> coverImage;
};

class SavedGameClient {
public:
    virtual ~SavedGameClient() = default;
    virtual void OpenWithAutomaticConflictResolution(
        const std::string& filename, DataSource source, ConflictResolutionStrategy strategy,
        std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> callback) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game,
                                std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)> callback) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              const std::vector<std::uint8_t>& data,
                              std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> callback) = 0;
};

class GameService {
public:
    virtual ~GameService() = default;
    virtual void InitializeInstance(const ClientConfiguration& config) = 0;
    virtual void SetDebugLogEnabled(bool on) = 0;
    // Makes the service the active social platform.
    virtual void Activate() = 0;
    // Signs the local user in: success flag and a message.
    virtual void Authenticate(std::function<void(bool, const std::string&)> callback) = 0;
    virtual bool IsAuthenticated() = 0;
    virtual void SignOut() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ReportScore(long long score, const std::string& leaderboardId, std::function<void(bool)> callback = {}) = 0;
    // progress 100 unlocks.
    virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback = {}) = 0;
    virtual void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> callback = {}) = 0;
    virtual SavedGameClient& SavedGame() = 0;

    static GameService& Get() { return ServiceSlot<GameService>::Get(); }
    static void Install(std::shared_ptr<GameService> impl) { ServiceSlot<GameService>::Install(std::move(impl)); }
    // Sign-in fails with "no game service"; saved games answer InternalError.
    static std::shared_ptr<GameService> MakeNull();
};

}  // namespace engine::gameservice
