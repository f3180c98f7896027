#include "app/autopilot/autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/autopilot/autopilot.h"
#include "app/temp_data_folder.h"
#include "content/level/level_builder.h"
#include "content/level/level_data.h"
#include "content/level/level_table.h"
#include "content/trains/train_catalog.h"
#include "contract/store_keys.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/timer.h"

namespace app {
namespace {

constexpr const char* kUsage = "Usage: railrun autoplay --level N [--train T] [--seed S] [--json]\n";

struct AutoplayArgs {
    int level = 0;
    std::optional<int> train;
    std::uint32_t seed = 1;
    bool json = false;
};

bool parseInt(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && out >= lo && out <= hi;
}

std::string parse(const std::vector<std::string>& args, AutoplayArgs& a) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--json") {
            a.json = true;
            continue;
        }
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[++i];
        long n = 0;
        if (flag == "--level") {
            if (!parseInt(value, 1, 1000, n)) return "--level wants a level number";
            a.level = int(n);
        } else if (flag == "--train") {
            const int trains = content::TrainCount();
            if (!parseInt(value, 1, trains, n)) return "--train wants a train number from 1 to " + std::to_string(trains);
            a.train = int(n);
        } else if (flag == "--seed") {
            if (!parseInt(value, 0, 4294967295L, n)) return "--seed wants a whole number";
            a.seed = std::uint32_t(n);
        } else {
            return "unknown option " + flag;
        }
    }
    if (a.level == 0) return "which level? (--level N)";
    return {};
}

const char* failName(game::FailType f) {
    switch (f) {
        case game::FailType::TimeOut: return "TimeOut";
        case game::FailType::Crashed: return "Crashed";
        case game::FailType::WrongStation: return "WrongStation";
    }
    return "Unknown";
}

}  // namespace

nlohmann::json ResultLine(int level, int train, const std::string& outcome, double gameSeconds, double wallSeconds,
                          int coinsBefore) {
    const game::EngineController* gm = game::EngineController::instance.get();
    const bool complete = outcome == "LevelComplete";
    nlohmann::json result;
    result["level"] = level;
    result["train"] = train;
    result["result"] = complete ? "complete" : "failed";
    result["fail"] = complete ? nlohmann::json(nullptr)
                              : nlohmann::json(outcome.empty() ? "Unfinished" : (gm ? failName(gm->failTyepe) : "Unknown"));
    result["stars"] = gm && complete ? gm->LevelStars : 0;
    result["xp"] = gm ? gm->TotalXP : 0;
    result["stations"] = gm ? gm->StationsReached : 0;
    result["game_seconds"] = std::round(gameSeconds * 10) / 10;
    // What the level's clock counted of the run (it waits for the first departure and for helps).
    if (const game::Timer* clock = game::Timer::instance.get(); clock && gm)
        result["clock_seconds"] = std::round((double(gm->TotalTime) - clock->timeLeft) * 10) / 10;
    result["wall_seconds"] = std::round(wallSeconds * 1000) / 1000;
    result["coins_before"] = coinsBefore;
    result["coins_after"] = engine::PlayerPrefs::GetInt(contract::keys::TotalMoney);
    return result;
}

void PrintResult(const nlohmann::json& result, bool json) {
    if (json) {
        std::printf("%s\n", result.dump().c_str());
        return;
    }
    const bool complete = result.value("result", "") == "complete";
    const std::string fail = complete ? "" : " (" + result.value("fail", std::string("Unknown")) + ")";
    std::printf("Level %d with train %d: %s%s, %d stars, %d XP, %d stations, %.1f game s in %.2f s\n",
                result.value("level", 0), result.value("train", 0), complete ? "complete" : "failed", fail.c_str(),
                result.value("stars", 0), result.value("xp", 0), result.value("stations", 0),
                result.value("game_seconds", 0.0), result.value("wall_seconds", 0.0));
}

nlohmann::json PlayLevel(int level, std::optional<int> trainChoice, std::uint32_t seed, double frameDt) {
    const std::string scene = content::LevelSceneName(level);
    if (trainChoice) engine::PlayerPrefs::SetInt("SelTrain", *trainChoice);
    if (engine::PlayerPrefs::GetInt("SelTrain") < 1) engine::PlayerPrefs::SetInt("SelTrain", 1);
    const int train = engine::PlayerPrefs::GetInt("SelTrain");
    const int coinsBefore = engine::PlayerPrefs::GetInt(contract::keys::TotalMoney);

    // The level's outcome: the scene it opens, or, where that scene is not built, its request.
    std::string outcome;
    const int loaded = engine::SceneManager::sceneLoaded.Add([&](engine::Scene s, engine::LoadSceneMode) {
        if (s.name == "LevelComplete" || s.name == "LevelFail") outcome = s.name;
    });
    const int listener = engine::Debug::AddListener([&](const engine::LogLine& l) {
        if (!outcome.empty() || !l.error) return;
        for (const char* name : {"LevelComplete", "LevelFail"})
            if (l.text.find(std::string("Scene '") + name + "'") != std::string::npos) outcome = name;
    });

    content::PrepareLevelTable();
    autopilot::SetEnabled(true, seed);
    engine::SceneManager::LoadScene(scene);
    engine::World::Get().Frame(frameDt);  // builds the level
    const double gameStart = engine::Time::timeAsDouble();
    const auto wallStart = std::chrono::steady_clock::now();
    int timeLimit = 1000;
    const auto& table = content::LevelTable();
    if (level <= int(table.size())) timeLimit = table[size_t(level - 1)].TotalTime;
    // Well past the level's own clock: the level ends itself long before.
    const double budget = timeLimit * 3.0 + 120;
    // The frame that opens the result scene also builds it; that belongs to the screen, not to
    // the drive, so the run is measured up to the frame before.
    double gameSeconds = 0, wallSeconds = 0;
    while (outcome.empty() && engine::Time::timeAsDouble() - gameStart < budget && !engine::Application::quitRequested()) {
        engine::World::Get().Frame(frameDt);
        if (!outcome.empty()) break;
        gameSeconds = engine::Time::timeAsDouble() - gameStart;
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    autopilot::SetEnabled(false);
    // The result screen pays out when it opens; give it a couple of seconds.
    for (double t = 0; t < 2.0 && !outcome.empty(); t += frameDt) engine::World::Get().Frame(frameDt);

    nlohmann::json result = ResultLine(level, train, outcome, gameSeconds, wallSeconds, coinsBefore);
    engine::SceneManager::sceneLoaded.Remove(loaded);
    engine::Debug::RemoveListener(listener);
    return result;
}

int RunAutoplay(const RunOptions& options, const std::vector<std::string>& args) {
    AutoplayArgs a;
    if (std::string err = parse(args, a); !err.empty()) {
        std::fprintf(stderr, "railrun autoplay: %s\n%s", err.c_str(), kUsage);
        return 2;
    }
    RunOptions run = options;
    // Without --data-dir the run plays on a folder of its own, never on the player's saved game.
    const TempDataFolder data(options.dataDir, "railrun-autoplay");
    if (data.path().empty()) {
        std::fprintf(stderr, "railrun autoplay: cannot make a temporary data folder\n");
        return 2;
    }
    run.dataDir = data.path();
    run.headless = true;
    run.unobserved = true;
    if (!Runtime::Init(run)) return 2;
    const std::string scene = content::LevelSceneName(a.level);
    if (engine::SceneManager::BuildIndexOf(scene) < 0) {
        std::fprintf(stderr, "railrun autoplay: there is no level %d (no scene %s)\n", a.level, scene.c_str());
        Runtime::Shutdown();
        return 2;
    }
    // A level file that cannot be used would only show its error screen until the time budget ran
    // out; it is refused up front, with the level builder's reason.
    content::LevelData level;
    if (std::string why; !content::LoadLevel(a.level, level, why)) {
        std::fprintf(stderr, "railrun autoplay: Level%d cannot be built: %s\n", a.level, why.c_str());
        Runtime::Shutdown();
        return 2;
    }
    const nlohmann::json result = PlayLevel(a.level, a.train, a.seed, kAutoplayFrameStep);
    Runtime::Shutdown();
    const bool complete = result["result"] == "complete";
    PrintResult(result, a.json);
    return complete ? 0 : 1;
}

}  // namespace app
