// The game service on a desktop. Sign-in follows "sdk.gameservice." fill and outcome
// ("complete", "fail", "manual" for the sign-in panel). Saved games are files in
// "gameservice/saves/" under the data folder; "savedGameOutcome" ("complete", "openFail",
// "readFail", "commitFail") makes one step fail. Scores and achievements are kept for the run
// and listed by the leaderboard and achievement panels.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/sdk/ad_record.h"
#include "engine/sdk/answer_queue.h"
#include "engine/sdk/sign_in_panel.h"
#include "engine/sdk/stand_in_behaviour.h"
#include "engine/sdk/stand_ins.h"

namespace engine::sdk {
namespace {
// The stand-in sees its interface's names here only, not in the rest of the batch it is
// compiled with.
namespace gameservice_side {
using namespace gameservice;
namespace fs = std::filesystem;
const char* const kGameServiceKey = "gameservice";

fs::path savesFolder() { return fs::path(Application::persistentDataPath()) / "gameservice" / "saves"; }

// A saved game's name becomes a file name: only letters, digits, '-', '_' and '.', not starting
// with '.', at most 100 characters, so no name can reach outside the folder.
bool validName(const std::string& n) {
    if (n.empty() || n.size() > 100 || n[0] == '.') return false;
    for (unsigned char c : n)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

std::string savedGameOutcome() { return Settings::GetString("sdk.gameservice.savedGameOutcome", "complete"); }

long long nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class Saved : public SavedGameClient {
public:
    std::function<bool()> signedIn;

    void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source, ConflictResolutionStrategy strategy,
                                             std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> cb) override {
        Behaviour b = BehaviourOf(kGameServiceKey);
        RecordCall(kGameServiceKey, "OpenSavedGame", {{"name", filename}, {"source", int(source)}, {"strategy", int(strategy)}});
        SavedGameMetadata m;
        m.Filename = filename;
        SavedGameRequestStatus st = SavedGameRequestStatus::Success;
        if (!signedIn()) st = SavedGameRequestStatus::AuthenticationError;
        else if (!validName(filename)) st = SavedGameRequestStatus::BadInputError;
        else if (savedGameOutcome() == "openFail") st = SavedGameRequestStatus::InternalError;
        if (st == SavedGameRequestStatus::Success) {
            m.IsOpen = true;
            std::error_code ec;
            fs::path p = savesFolder() / filename;
            if (fs::exists(p, ec)) {
                auto t = fs::last_write_time(p, ec);
                m.LastModifiedTimestamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::file_clock::to_sys(t).time_since_epoch()).count();
            }
            m.Description = descriptions_[filename];
        }
        answer(b, cb, st, m);
    }

    void ReadBinaryData(const SavedGameMetadata& game,
                        std::function<void(SavedGameRequestStatus, const std::vector<std::uint8_t>&)> cb) override {
        Behaviour b = BehaviourOf(kGameServiceKey);
        RecordCall(kGameServiceKey, "ReadSavedGame", {{"name", game.Filename}});
        std::vector<std::uint8_t> bytes;
        SavedGameRequestStatus st = SavedGameRequestStatus::Success;
        if (!signedIn()) st = SavedGameRequestStatus::AuthenticationError;
        else if (!game.IsOpen || !validName(game.Filename)) st = SavedGameRequestStatus::BadInputError;
        else if (savedGameOutcome() == "readFail") st = SavedGameRequestStatus::InternalError;
        else {
            std::ifstream in(savesFolder() / game.Filename, std::ios::binary);
            if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});  // no file yet: no bytes
        }
        AnswerQueue::After(b.latency, b.worker, [cb, st, bytes] {
            if (cb) cb(st, bytes);
        });
    }

    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const std::vector<std::uint8_t>& data,
                      std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> cb) override {
        Behaviour b = BehaviourOf(kGameServiceKey);
        RecordCall(kGameServiceKey, "CommitSavedGame", {{"name", game.Filename}, {"bytes", data.size()}});
        SavedGameMetadata m = game;
        SavedGameRequestStatus st = SavedGameRequestStatus::Success;
        if (!signedIn()) st = SavedGameRequestStatus::AuthenticationError;
        else if (!game.IsOpen || !validName(game.Filename)) st = SavedGameRequestStatus::BadInputError;
        else if (savedGameOutcome() == "commitFail" || !write(game.Filename, data)) st = SavedGameRequestStatus::InternalError;
        if (st == SavedGameRequestStatus::Success) {
            if (update.description) descriptions_[game.Filename] = m.Description = *update.description;
            if (update.playedTimeSeconds) m.TotalTimePlayedSeconds = *update.playedTimeSeconds;
            m.LastModifiedTimestamp = nowMillis();
        }
        answer(b, cb, st, m);
    }

private:
    std::map<std::string, std::string> descriptions_;

    static void answer(const Behaviour& b, std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> cb,
                       SavedGameRequestStatus st, SavedGameMetadata m) {
        AnswerQueue::After(b.latency, b.worker, [cb, st, m] {
            if (cb) cb(st, m);
        });
    }
    // Whole or not at all: written beside the file and renamed over it.
    static bool write(const std::string& name, const std::vector<std::uint8_t>& data) {
        std::error_code ec;
        fs::create_directories(savesFolder(), ec);
        fs::path final = savesFolder() / name, tmp = final;
        tmp += ".part";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            if (!out.flush()) {
                Debug::LogError("Game service stand-in: could not write " + tmp.string());
                return false;
            }
        }
        fs::rename(tmp, final, ec);
        if (ec) Debug::LogError("Game service stand-in: could not replace " + final.string());
        return !ec;
    }
};

class GameServiceStandIn : public GameService, public std::enable_shared_from_this<GameServiceStandIn> {
public:
    GameServiceStandIn() {
        saved_.signedIn = [this] { return signedIn_; };
    }
    void InitializeInstance(const ClientConfiguration& c) override { RecordCall(kGameServiceKey, "InitializeInstance", {{"savedGames", c.savedGames}}); }
    void SetDebugLogEnabled(bool on) override { RecordCall(kGameServiceKey, "SetDebugLogEnabled", {{"on", on}}); }
    void Activate() override { RecordCall(kGameServiceKey, "Activate"); }

    void Authenticate(std::function<void(bool, const std::string&)> cb) override {
        Behaviour b = BehaviourOf(kGameServiceKey);
        RecordCall(kGameServiceKey, "Authenticate");
        std::weak_ptr<GameServiceStandIn> w = shared_from_this();
        auto answer = [w, b, cb](bool ok) {
            auto self = w.lock();
            if (!self) return;
            self->signedIn_ = ok;
            RecordCall(kGameServiceKey, "signIn", {{"ok", ok}});
            std::string msg = ok ? "Signed in" : "Sign-in failed";
            if (cb) AnswerQueue::Deliver(b.worker, [cb, ok, msg] { cb(ok, msg); });
        };
        if (b.outcome == "manual" && b.fill) {
            OpenSignInPanel(DisplayName(kGameServiceKey), "Desktop Player", answer);
            return;
        }
        bool ok = b.fill && b.outcome == "complete";
        AnswerQueue::After(b.latency, false, [answer, ok] { answer(ok); });
    }
    bool IsAuthenticated() override { return signedIn_; }
    void SignOut() override {
        RecordCall(kGameServiceKey, "SignOut");
        signedIn_ = false;
    }

    void ShowLeaderboardUI() override {
        RecordCall(kGameServiceKey, "ShowLeaderboardUI", {{"signedIn", signedIn_}});
        if (!signedIn_) return;
        std::vector<std::string> lines;
        for (auto& [id, score] : scores_) lines.push_back(id + "   " + std::to_string(score));
        OpenListPanel("Leaderboards", lines);
    }
    void ShowAchievementsUI() override {
        RecordCall(kGameServiceKey, "ShowAchievementsUI", {{"signedIn", signedIn_}});
        if (!signedIn_) return;
        std::vector<std::string> lines;
        for (auto& [id, p] : progress_) lines.push_back(id + (p >= 100 ? "   unlocked" : "   " + std::to_string(int(p)) + "%"));
        OpenListPanel("Achievements", lines);
    }
    void ReportScore(long long score, const std::string& id, std::function<void(bool)> cb) override {
        RecordCall(kGameServiceKey, "ReportScore", {{"leaderboard", id}, {"score", score}});
        if (signedIn_ && (!scores_.count(id) || score > scores_[id])) scores_[id] = score;
        reply(cb);
    }
    void ReportProgress(const std::string& id, double progress, std::function<void(bool)> cb) override {
        RecordCall(kGameServiceKey, "ReportProgress", {{"achievement", id}, {"progress", progress}});
        if (signedIn_) progress_[id] = std::max(progress_[id], progress);
        reply(cb);
    }
    void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> cb) override {
        RecordCall(kGameServiceKey, "IncrementAchievement", {{"achievement", id}, {"steps", steps}});
        if (signedIn_) progress_[id] += steps;
        reply(cb);
    }
    SavedGameClient& SavedGame() override { return saved_; }

private:
    bool signedIn_ = false;
    Saved saved_;
    std::map<std::string, long long> scores_;
    std::map<std::string, double> progress_;

    void reply(std::function<void(bool)> cb) {
        if (!cb) return;
        Behaviour b = BehaviourOf(kGameServiceKey);
        bool ok = signedIn_;
        AnswerQueue::After(b.latency, b.worker, [cb, ok] { cb(ok); });
    }
};
}  // namespace gameservice_side
using gameservice_side::GameServiceStandIn;
}  // namespace

std::shared_ptr<gameservice::GameService> MakeGameServiceStandIn() { return std::make_shared<GameServiceStandIn>(); }

}  // namespace engine::sdk
