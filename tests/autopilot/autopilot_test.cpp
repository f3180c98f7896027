// The built-in driver plays the shipped levels through the HUD and the cab controls to the end,
// with the stars a careful player earns, reports a failed run as failed, and serves the
// scenario runner's autopilot step.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autoplay.h"
#include "app/runtime.h"
#include "app/scenario/registry.h"
#include "content/level/level_builder.h"
#include "content/level/level_data.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/timer.h"
#include "game/level/stations/parking_spot.h"
#include "game/level/track/turn_manager.h"
#include "game/progression/objective_pop_up.h"

namespace {

class Autopilot : public ::testing::Test {
protected:
    std::filesystem::path data;
    std::vector<engine::LogLine> log;
    int listener = 0;

    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("railrun-autopilot-" + std::to_string(::getpid()));
        app::RunOptions o;
        o.headless = true;
        o.dataDir = data.string();
        ASSERT_TRUE(app::Runtime::Init(o));
        engine::Debug::SetEchoToStderr(false);
        if (engine::SceneManager::BuildIndexOf(content::LevelSceneName(1)) < 0) content::AddLevelScenes();
        listener = engine::Debug::AddListener([this](const engine::LogLine& l) { log.push_back(l); });
    }
    void TearDown() override {
        app::autopilot::SetEnabled(false);
        engine::Debug::RemoveListener(listener);
        app::Runtime::Shutdown();
        engine::Debug::SetEchoToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log) n += l.text == text ? 1 : 0;
        return n;
    }
};

struct Drive {
    int level;
    int train;
};

class AutopilotDrives : public Autopilot, public ::testing::WithParamInterface<Drive> {};

TEST_P(AutopilotDrives, CompletesTheLevelWithTheStarsOfACarefulRun) {
    const Drive d = GetParam();
    content::LevelData level;
    std::string why;
    ASSERT_TRUE(content::LoadLevel(d.level, level, why)) << why;
    const nlohmann::json r = app::PlayLevel(d.level, d.train, 1);
    EXPECT_EQ(r["result"], "complete") << r.dump();
    EXPECT_TRUE(r["fail"].is_null());
    EXPECT_EQ(r["stars"].get<int>(), 3) << r.dump();
    // A checkpoint kept to the limit pays more on the later levels; a crossing sounded pays 250.
    const int flawless = (d.level <= 10 ? 5 : 10) * int(level.checkpoints.size()) + 250 * int(level.hornZones.size());
    EXPECT_EQ(r["xp"].get<int>(), flawless) << "every checkpoint kept, every crossing sounded, no red signal run";
    EXPECT_GE(r["xp"].get<int>(), level.maxXP);
    EXPECT_EQ(r["stations"].get<int>(), level.TotalStops);
    EXPECT_EQ(r["train"].get<int>(), d.train);
    EXPECT_LT(r["game_seconds"].get<double>(), level.TotalTime + 5.0) << "within the clock (and the 5 s to the result)";
    // It drove through the controls a finger uses: the doors by their button, twice a stop.
    EXPECT_EQ(Logged("Doooor"), 2 * level.TotalStops) << "open and close at the start and each intermediate stop";
    // Each fuel stop was made (its pop-up brings the level-failed interstitial) and answered.
    EXPECT_EQ(Logged("outside: ShowLevelFailedInterstitialAd"), int(level.fuelStops.size()));
}

// Every level with the lightest and the fastest train: the one with the slowest top speed and
// the one whose display units make every limit the slowest in metres per second.
std::vector<Drive> everyLevel() {
    std::vector<Drive> out;
    for (int level = 1; level <= 15; ++level)
        for (int train : {1, 6}) out.push_back({level, train});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotDrives, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<Drive>& i) {
                             return "Level" + std::to_string(i.param.level) + "Train" + std::to_string(i.param.train);
                         });

TEST_F(Autopilot, TheResultLineHasTheKeysTheContractNames) {
    const nlohmann::json r = app::PlayLevel(1, 1, 7);
    for (const char* key : {"level", "train", "result", "fail", "stars", "xp", "stations", "game_seconds", "clock_seconds",
                            "wall_seconds", "coins_before", "coins_after"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r.size(), 12u) << r.dump();
    // The level's clock waits for the opening boarding: it counts less than the whole run.
    EXPECT_LT(r["clock_seconds"].get<double>(), r["game_seconds"].get<double>()) << r.dump();
    EXPECT_EQ(r["level"], 1);
}

TEST_F(Autopilot, ARunThatFailsIsReportedWithItsCause) {
    // Half a minute in, the clock is all but out.
    int hook = engine::World::Get().AddHook(engine::FrameHook::EndOfFrame, [] {
        game::Timer* t = game::Timer::instance.get();
        if (t && game::Timer::instance.isLive() && !t->stop && t->timeLeft < 300 && t->timeLeft > 2) t->timeLeft = 1;
    });
    const nlohmann::json r = app::PlayLevel(1, 1, 1);
    engine::World::Get().RemoveHook(hook);
    EXPECT_EQ(r["result"], "failed") << r.dump();
    EXPECT_EQ(r["fail"], "TimeOut");
    EXPECT_EQ(r["stars"], 0);
}

// A careless run still finishes, but with fewer stars: here a driver whose horn button is
// gone passes the crossing in silence.
TEST_F(Autopilot, ARunThatPassesACrossingSilentlyEarnsFewerStars) {
    const int loaded = engine::SceneManager::sceneLoaded.Add([](engine::Scene, engine::LoadSceneMode) {
        if (engine::GameObject* horn = engine::GameObject::Find("HornAction")) horn->SetActive(false);
    });
    const nlohmann::json r = app::PlayLevel(4, 1, 1);
    engine::SceneManager::sceneLoaded.Remove(loaded);
    content::LevelData level;
    std::string why;
    ASSERT_TRUE(content::LoadLevel(4, level, why)) << why;
    ASSERT_FALSE(level.hornZones.empty());
    EXPECT_EQ(r["result"], "complete") << r.dump();
    EXPECT_LT(r["stars"].get<int>(), 3) << r.dump();
    const int flawless = 5 * int(level.checkpoints.size()) + 250 * int(level.hornZones.size());
    EXPECT_LT(r["xp"].get<int>(), flawless - 250) << r.dump();
}

// A platform on the line itself can be a wrong one: stopping there fails the level. The driver
// is led to take it for a stop (it is marked right while the driver learns the line, wrong
// again before the train gets there).
TEST_F(Autopilot, AStopAtAWrongStationOnTheLineFailsTheLevel) {
    engine::Handle<game::ParkingSpot> wrong;
    const int loaded = engine::SceneManager::sceneLoaded.Add([&](engine::Scene, engine::LoadSceneMode) {
        for (game::ParkingSpot* spot : engine::FindObjectsOfType<game::ParkingSpot>(true)) {
            engine::Transform* station = spot->transform()->parent();
            if (spot->isWrongStation && station && station->gameObject()->name == "Station_Marsh Halt") {
                spot->isWrongStation = false;
                wrong = spot;
            }
        }
    });
    const double start = engine::Time::timeAsDouble();
    const int hook = engine::World::Get().AddHook(engine::FrameHook::EndOfFrame, [&] {
        if (game::ParkingSpot* spot = wrong.get(); spot && engine::Time::timeAsDouble() - start > 40) spot->isWrongStation = true;
    });
    const nlohmann::json r = app::PlayLevel(9, 1, 1);
    engine::World::Get().RemoveHook(hook);
    engine::SceneManager::sceneLoaded.Remove(loaded);
    EXPECT_EQ(r["result"], "failed") << r.dump();
    EXPECT_EQ(r["fail"], "WrongStation");
    EXPECT_EQ(r["stations"], 1) << "the stop before it was made";
}

// What the line does with a train that goes where it should not: both ends of every line are
// buffer stops that crash it, not the end of the world.
TEST_F(Autopilot, ATrainSentDownTheSidingCrashesIntoItsBufferStop) {
    // The junction's route is turned round as the scene opens, so the driver sets the points
    // for the siding.
    const int loaded = engine::SceneManager::sceneLoaded.Add([](engine::Scene, engine::LoadSceneMode) {
        for (game::TurnManager* tm : engine::FindObjectsOfType<game::TurnManager>(true)) tm->TargetisLeft = tm->DefaultLeft;
    });
    const nlohmann::json r = app::PlayLevel(2, 1, 1);
    engine::SceneManager::sceneLoaded.Remove(loaded);
    EXPECT_EQ(r["result"], "failed") << r.dump();
    EXPECT_EQ(r["fail"], "Crashed");
    EXPECT_EQ(r["stations"], 1) << "the first stop was made on the way";
    EXPECT_GE(Logged("Crashed EngineCollider"), 1);
}

TEST_F(Autopilot, RunningPastTheLastPlatformCrashesIntoTheBufferStop) {
    // The last stop's parking area is taken away as the scene opens.
    const int loaded = engine::SceneManager::sceneLoaded.Add([](engine::Scene, engine::LoadSceneMode) {
        game::ParkingSpot* last = nullptr;
        for (game::ParkingSpot* spot : engine::FindObjectsOfType<game::ParkingSpot>())
            if (!last || spot->transform()->position().z > last->transform()->position().z) last = spot;
        if (last) last->gameObject()->SetActive(false);
    });
    const nlohmann::json r = app::PlayLevel(1, 1, 1);
    engine::SceneManager::sceneLoaded.Remove(loaded);
    EXPECT_EQ(r["result"], "failed") << r.dump();
    EXPECT_EQ(r["fail"], "Crashed");
    EXPECT_GE(Logged("Crashed EngineCollider"), 1);
}

TEST_F(Autopilot, TheScenarioStepSwitchesTheDriverAndALevelStartGetsItsTable) {
    app::autopilot::RegisterScenarioSupport();
    auto& reg = app::scenario::registry();
    ASSERT_TRUE(reg.steps.count("autopilot"));
    app::scenario::Run run(1.0 / 60);
    std::string why;
    EXPECT_TRUE(reg.steps["autopilot"](run, "on", why));
    EXPECT_TRUE(app::autopilot::Enabled());
    EXPECT_TRUE(reg.steps["autopilot"](run, "off", why));
    EXPECT_FALSE(app::autopilot::Enabled());
    EXPECT_FALSE(reg.steps["autopilot"](run, "sometimes", why));
    EXPECT_NE(why.find("\"on\" or \"off\""), std::string::npos) << why;

    // Starting straight in a level prepares the table the map's pop-up would hold.
    ASSERT_FALSE(reg.preparers.empty());
    for (auto& prepare : reg.preparers) prepare("Level3");
    game::ObjectivePopUp* popUp = game::ObjectivePopUp::instance.get();
    ASSERT_TRUE(popUp);
    ASSERT_GE(popUp->TotalStops.size(), 3u);
    content::LevelData level;
    ASSERT_TRUE(content::LoadLevel(3, level, why)) << why;
    EXPECT_EQ(popUp->TotalStops[2], level.TotalStops);
    EXPECT_EQ(popUp->TotalTime[2], level.TotalTime);
    EXPECT_EQ(popUp->maxXP[2], level.maxXP);
}

TEST_F(Autopilot, TheDriverTakesOverALevelAlreadyOpen) {
    engine::PlayerPrefs::SetInt("SelTrain", 1);
    app::autopilot::RegisterScenarioSupport();
    for (auto& prepare : app::scenario::registry().preparers) prepare("Level1");
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::LevelSceneName(1)));
    app::scenario::Run run(0.1);
    std::string why;
    ASSERT_TRUE(app::scenario::registry().steps["autopilot"](run, "on", why));
    const auto* gm = game::EngineController::instance.get();
    for (int i = 0; i < 4000 && !(gm && gm->State == game::Gamestate::LevelCompleted); ++i) {
        run.Frame();
        gm = game::EngineController::instance.get();
    }
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->State, game::Gamestate::LevelCompleted);
    EXPECT_EQ(gm->StationsReached, gm->TotalStations);
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
};

class AutoplayArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(AutoplayArguments, AreRefusedBeforeAnythingRuns) {
    app::RunOptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunAutoplay(o, GetParam().args), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Usage: railrun autoplay"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayArguments,
                         ::testing::Values(BadArgs{"NoLevel", {"--json"}}, BadArgs{"LevelNotANumber", {"--level", "three"}},
                                           BadArgs{"TrainOutOfRange", {"--level", "1", "--train", "7"}},
                                           BadArgs{"MissingValue", {"--level"}},
                                           BadArgs{"UnknownOption", {"--level", "1", "--fast"}}),
                         [](const ::testing::TestParamInfo<BadArgs>& i) { return i.param.name; });

}  // namespace
