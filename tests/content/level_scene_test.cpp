// The level scenes as the builder makes them: every object the level's components and the
// scenario runner reach by name is there and wired, the trains stand on the line, the door
// button shows once the opening shot has played, a save point puts a fresh train back on the
// line there, and a level file that cannot be read gives a scene that says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <unistd.h>

#include "app/runtime.h"
#include "content/level/level_builder.h"
#include "content/level/level_data.h"
#include "content/level/level_table.h"
#include "content/trains/train_builder.h"
#include "engine/anim/camera_path.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rail_train.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/save_point.h"
#include "game/level/controller/timer.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/controls/break3d.h"
#include "game/level/controls/turn_liver.h"
#include "game/level/hazards/barricade.h"
#include "game/level/hazards/dummy_ai_train_move.h"
#include "game/level/hazards/fuel_triggers.h"
#include "game/level/track/track_customizer.h"
#include "game/level/stations/door.h"
#include "game/level/stations/park_triggers.h"
#include "game/level/stations/parking_spot.h"
#include "game/level/stations/passenger.h"
#include "game/level/track/turn_manager.h"
#include "game/level/train/move_train.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/train/train_sound.h"
#include "game/level/train/tyrecheck.h"
#include "game/level/zones/horn_zone.h"
#include "game/level/zones/signal.h"
#include "game/scenery/skydome_script2.h"
#include "engine/render/components.h"
#include "engine/render/instanced_mesh.h"
#include "tests/content/headless_level_runtime.h"

namespace {

using engine::GameObject;

class LevelScene : public ::testing::Test {
protected:
    content::test::HeadlessLevelRuntime runtime{"railrun-level-scene"};
    std::vector<engine::LogLine> log;
    int listener = 0;

    void SetUp() override {
        ASSERT_TRUE(runtime.Start());
        listener = engine::Debug::AddListener([this](const engine::LogLine& l) { log.push_back(l); });
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        runtime.Stop();
    }

    void Open(int level) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(content::LevelSceneName(level)));
        engine::World::Get().Frame(1.0 / 60);
    }
    static void Run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine::World::Get().Frame(1.0 / 60);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.error) out.push_back(l.text);
        return out;
    }
    static GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
    static GameObject* Below(GameObject* root, const std::string& name) {
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }
    template <class T>
    static std::vector<T*> All() {
        return engine::FindObjectsOfType<T>(true);
    }
};

class EachLevel : public LevelScene, public ::testing::WithParamInterface<int> {};

TEST_P(EachLevel, HoldsEverythingItsComponentsAndPlayersReachByName) {
    const int level = GetParam();
    content::LevelData d;
    std::string why;
    ASSERT_TRUE(content::LoadLevel(level, d, why)) << why;
    Open(level);
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    GameObject* gmObj = GameObject::Find("GameManager");
    ASSERT_TRUE(gmObj);
    auto* gm = gmObj->GetComponent<game::EngineController>();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gmObj->GetComponent<game::Timer>());
    EXPECT_EQ(gm->CurLevel, level);
    EXPECT_EQ(gm->TotalStations, d.TotalStops);
    EXPECT_EQ(gm->TotalTime, d.TotalTime);
    ASSERT_GE(int(gm->maxXP.size()), level);
    EXPECT_EQ(gm->maxXP[size_t(level - 1)], d.maxXP);

    // The references a scene editor would have set.
    for (const auto* h : {&gm->UIControlles, &gm->HUD, &gm->DoorButton, &gm->CamButton, &gm->CanvasRef, &gm->PausePanel,
                          &gm->SpotCam, &gm->AccelHelp, &gm->SwipeHelp, &gm->BrakeHelp, &gm->TurnHelp, &gm->CameraHelp,
                          &gm->DoorHelp1, &gm->DoorHelp2, &gm->Combo1, &gm->Combo2, &gm->HornXP, &gm->SignalHelpr,
                          &gm->TrainsPaarent, &gm->SavePannel})
        EXPECT_TRUE(h->get());
    for (const auto* h : {&gm->SpeedLimitText, &gm->XPText, &gm->SpeedText, &gm->TimerText, &gm->msgText})
        EXPECT_TRUE(h->get());
    EXPECT_TRUE(gm->AccelSlider.get());
    EXPECT_TRUE(gm->CamBtn.get());
    EXPECT_EQ(gm->TurnIndicators.size(), 2u);
    EXPECT_EQ(gm->allCamSprites.size(), 9u);
    EXPECT_EQ(gm->DoorSprites.size(), 2u);

    // Named as the operation they call or the field that holds them.
    for (const char* name : {"DoorButton", "CamButton", "AccelSlider", "SpeedText", "TimerText", "SpeedLimitText", "XPText",
                             "msgText", "CanvasRef", "HUD", "UIControlles", "PausePanel", "SavePannel", "HaltBreak",
                             "HornAction", "TurnSlider", "PauseGame", "Resume", "Replay", "RestartLevel", "Exit",
                             "StartFromSavePoint", "SpotCam", "PlayerTrains", "ActionCamera", "EngineCollider"})
        EXPECT_TRUE(Named(name)) << name;

    // Six trains in number order, waiting inactive but the one chosen (the controller keeps its
    // spare copy beside them).
    GameObject* trains = Named("PlayerTrains");
    ASSERT_GE(trains->transform()->childCount(), content::TrainCount());
    for (int n = 1; n <= content::TrainCount(); ++n) {
        GameObject* t = trains->transform()->GetChild(n - 1)->gameObject();
        EXPECT_EQ(t->name, "Train" + std::to_string(n));
        EXPECT_EQ(t->activeSelf(), n == 1) << t->name;
    }

    // A stop for each of the level's stops, with its front and back triggers.
    int stops = 0;
    for (game::ParkingSpot* spot : All<game::ParkingSpot>()) {
        if (spot->isWrongStation) continue;
        std::vector<int> types;
        for (auto* t : spot->gameObject()->GetComponentsInChildren<game::ParkTriggers>(true)) {
            types.push_back(t->Type);
            EXPECT_EQ(t->Spot.get(), spot);
        }
        if (types.empty()) continue;  // a fuel stop's spot
        ++stops;
        EXPECT_EQ(types, (std::vector<int>{0, 1}));
    }
    EXPECT_EQ(stops, d.TotalStops);

    int junctions = 0;
    for (const auto& t : d.track) junctions += t.junction ? 1 : 0;
    EXPECT_EQ(int(All<game::TurnManager>().size()), junctions);
    EXPECT_EQ(int(All<game::Barricade>().size()), 1 + junctions) << "a buffer stop at every end of the line";
    EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("SpeedZone").size()), int(d.speedSigns.size()));
    EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("XPTrigger").size()), int(d.checkpoints.size()));
    EXPECT_EQ(int(All<game::HornZone>().size()), int(d.hornZones.size()));
    for (game::HornZone* h : All<game::HornZone>()) {
        EXPECT_TRUE(h->Gate1 && h->Gate2);
        EXPECT_TRUE(h->transform()->Find("HornZoneMain"));
        EXPECT_TRUE(h->transform()->Find("HornZoneEnebler"));
    }
    EXPECT_EQ(int(All<game::Signal>().size()), int(d.signals.size()));
    for (game::Signal* s : All<game::Signal>()) {
        ASSERT_TRUE(s->RedLight && s->GreenLight && s->FineTrigger && s->Gate);
        EXPECT_FALSE(s->FineTrigger->activeSelf()) << "green until an AI train crosses";
    }
    for (game::DummyAITrainMove* ai : All<game::DummyAITrainMove>()) {
        EXPECT_FALSE(ai->gameObject()->activeSelf()) << "waits for its start trigger";
        EXPECT_EQ(ai->gameObject()->tag, "AIBody");
        EXPECT_TRUE(ai->transform()->Find("AIFront"));
        EXPECT_TRUE(ai->transform()->Find("AIBack"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevel, ::testing::Range(1, 16));

TEST_F(LevelScene, EveryTrainCarriesWhatDrivingItNeeds) {
    Open(1);
    GameObject* trains = Named("PlayerTrains");
    ASSERT_TRUE(trains);
    for (int n = 1; n <= content::TrainCount(); ++n) {
        SCOPED_TRACE("train " + std::to_string(n));
        GameObject* t = trains->transform()->GetChild(n - 1)->gameObject();
        auto* tsc = t->GetComponent<game::TrainSelfControll>();
        ASSERT_TRUE(tsc);
        EXPECT_FLOAT_EQ(tsc->MaxSpeed, content::Train(n).MaxSpeed);
        EXPECT_TRUE(tsc->engineRb && tsc->AccelHelp && tsc->BreakHelp && tsc->TurnHelp && tsc->CanShowHelp);
        EXPECT_TRUE(t->GetComponent<engine::RailTrain>());

        auto* cm = t->GetComponent<game::CameraManager>();
        ASSERT_TRUE(cm);
        ASSERT_EQ(cm->AllCams.size(), 9u);
        for (const auto& cam : cm->AllCams) EXPECT_TRUE(cam && cam->GetComponent<engine::Camera>());
        EXPECT_EQ(cm->AllCams[3]->tag, "DriverCam") << "the cab view";
        ASSERT_EQ(cm->ActionCamAnim.size(), 2u);
        EXPECT_TRUE(cm->ActionCam && cm->Engine && cm->Driver);
        EXPECT_EQ(cm->ActionCamAnim[0]->endMessage, "ShowDoorButton");
        EXPECT_EQ(cm->ActionCamAnim[0]->endMessageTarget.get(), GameObject::Find("GameManager"));

        int driven = 0, wheels = 0;
        for (auto* w : t->GetComponentsInChildren<game::MoveTrain>(true)) {
            ++wheels;
            driven += w->CanDrive ? 1 : 0;
        }
        EXPECT_GT(driven, 0);
        EXPECT_GT(wheels + int(t->GetComponentsInChildren<game::Tyrecheck>(true).size()), driven);
        EXPECT_FALSE(t->GetComponentsInChildren<game::Door>(true).empty());
        for (auto* p : t->GetComponentsInChildren<game::Passenger>(true))
            EXPECT_TRUE(p->PathGroup && p->outPathGroup && p->Child && p->PathGroup->childCount() > 1);
        auto* sound = t->GetComponentInChildren<game::TrainSound>(true);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->gameObject()->GetComponents<engine::AudioSource>().size(), 2u);
        for (const char* control : {"AccelLiver", "Break3D", "TurnLiver", "EngineCollider", "SpeedNeedle", "ActionCamera"})
            EXPECT_TRUE(Below(t, control)) << control;
        EXPECT_TRUE(Below(t, "AccelLiver")->GetComponent<game::AccelLiver>());
        EXPECT_TRUE(Below(t, "Break3D")->GetComponent<game::Break3D>());
        EXPECT_TRUE(Below(t, "TurnLiver")->GetComponent<game::TurnLiver>());
        GameObject* front = t->transform()->Find("Engine/EngineCollider")->gameObject();
        EXPECT_EQ(front->layer, 0) << "on the layer every trigger along the line sees";
        EXPECT_FALSE(front->GetComponent<engine::BoxCollider>()->isTrigger);
    }
    EXPECT_LT(content::Train(1).MaxSpeed, content::Train(6).MaxSpeed);
    EXPECT_TRUE(content::Train(2).light && !content::Train(3).light);
}

TEST_F(LevelScene, TheTrainStandsAtTheStartPlatformAndTheDoorButtonShowsAfterTheOpeningShot) {
    Open(1);
    auto* gm = game::EngineController::instance.get();
    ASSERT_TRUE(gm && gm->DoorButton);
    Run(1.0);
    EXPECT_FALSE(gm->DoorButton->activeInHierarchy()) << "not while the passengers are still being shown";
    Run(6.0);
    EXPECT_TRUE(gm->DoorButton->activeInHierarchy()) << "the opening shot's end shows it";
    EXPECT_EQ(gm->State, game::Gamestate::Active);
    auto* rail = gm->TrainOnTrack->GetComponent<engine::RailTrain>();
    ASSERT_TRUE(rail && rail->onRails());
    EXPECT_NEAR(rail->speed(), 0.0f, 1e-3f);
    // Its front near the far end of the start platform, short of the first stop's triggers.
    content::LevelData d;
    std::string why;
    ASSERT_TRUE(content::LoadLevel(1, d, why));
    const glm::vec3 front = GameObject::Find("EngineCollider")->transform()->position();
    EXPECT_NEAR(front.z, d.stations[0].where.at + d.stations[0].length - 6, 1.5f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelScene, ARestartFromASavePointPutsAFreshTrainOnTheLineThere) {
    Open(3);
    Run(1.5);
    auto* gm = game::EngineController::instance.get();
    ASSERT_TRUE(gm);
    std::vector<game::SavePoint*> points = All<game::SavePoint>();
    ASSERT_FALSE(points.empty());
    game::SavePoint* sp = points.back();
    engine::Handle<GameObject> old = gm->TrainOnTrack;
    const GameObject* oldAddress = old.get();
    gm->SavePoint = sp->transform();
    gm->StartFromSavePoint();
    Run(0.5);
    ASSERT_TRUE(gm->TrainOnTrack && gm->TrainOnTrack.get() != oldAddress);
    EXPECT_FALSE(old) << "the old train is destroyed, not left asleep with its repeating calls";
    auto* rail = gm->TrainOnTrack->GetComponent<engine::RailTrain>();
    ASSERT_TRUE(rail && rail->onRails());
    // The train's rear at the save point, its front a train's length ahead along the line.
    GameObject* engineBody = gm->TrainOnTrack->transform()->Find("Engine")->gameObject();
    const glm::vec3 along = engineBody->transform()->position() - sp->transform()->position();
    EXPECT_NEAR(glm::dot(along, sp->transform()->forward()), content::TrainLength(1) - 17.0f / 2, 2.0f);
    EXPECT_LT(glm::length(along - sp->transform()->forward() * glm::dot(along, sp->transform()->forward())), 1.0f)
        << "on the line, not beside it";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// What the shipped levels do not use is built all the same: a fuel stop with its pop-up and a
// track customizer naming scenery.
TEST_F(LevelScene, AFuelStopAndATrackCustomizerAreWiredFromTheirData) {
    content::LevelData d;
    std::string why;
    ASSERT_TRUE(content::ParseLevel(nlohmann::json::parse(R"({
      "level": 1, "TotalTime": 300, "TotalStops": 1, "maxXP": 30, "reward": 0,
      "track": [{"straight": 900}],
      "stations": [{"name": "A", "at": 10, "length": 110, "start": true}, {"name": "B", "at": 600, "length": 110}],
      "fuelStops": [{"at": 300, "length": 30}],
      "trackCustomizers": [{"at": 200, "disable": ["Trees"], "enable": ["Village"]}]
    })"), d, why)) << why;
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Level1", [d] { content::BuildLevel(d); });
    Open(1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    std::vector<game::FuelTriggers*> fuel = All<game::FuelTriggers>();
    ASSERT_EQ(fuel.size(), 1u);
    ASSERT_TRUE(fuel[0]->Spot && fuel[0]->FuelPopUp);
    EXPECT_TRUE(fuel[0]->Spot->gameObject()->GetComponentsInChildren<game::ParkTriggers>(true).empty())
        << "a fuel stop never counts as a station";
    EXPECT_FALSE(fuel[0]->FuelPopUp->activeSelf());
    GameObject* cont = Below(fuel[0]->FuelPopUp.get(), "OnContinueBtnClicked");
    ASSERT_TRUE(cont);
    const auto& calls = cont->GetComponent<engine::Button>()->onClick.calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target.get(), fuel[0]->gameObject());
    EXPECT_EQ(calls[0].operation, "OnContinueBtnClicked");

    std::vector<game::TrackCustomizer*> tc = All<game::TrackCustomizer>();
    ASSERT_EQ(tc.size(), 1u);
    ASSERT_EQ(tc[0]->TracksToDisable.size(), 1u);
    EXPECT_EQ(tc[0]->TracksToDisable[0]->name, "Trees");
    ASSERT_EQ(tc[0]->TracksToEnable.size(), 1u);
    EXPECT_EQ(tc[0]->TracksToEnable[0]->name, "Village");
}

// A level's look comes from its data: the hour the sky shows, the haze and the season of the woods.
TEST_F(LevelScene, TheSceneryTakesTheLevelsHourHazeAndSeason) {
    auto build = [&](const std::string& scenery) {
        content::LevelData d;
        std::string why;
        EXPECT_TRUE(content::ParseLevel(nlohmann::json::parse(R"({
          "level": 1, "TotalTime": 300, "TotalStops": 1, "maxXP": 30, "reward": 0,
          "track": [{"straight": 900}],
          "stations": [{"name": "A", "at": 10, "length": 110, "start": true}, {"name": "B", "at": 600, "length": 110}],
          "scenery": )" + scenery + "}"), d, why)) << why;
        engine::SceneManager::ClearBuild();
        engine::SceneManager::AddToBuild("Level1", [d] { content::BuildLevel(d); });
        Open(1);
        // The crowns' colour over the whole wood (trunks are the same in every season).
        glm::dvec3 sum(0.0);
        GameObject* trees = GameObject::Find("Trees");
        EXPECT_TRUE(trees);
        if (!trees) return sum;
        // Every tree is a copy of its kind's mesh; its green is the tint its crown takes.
        for (auto* r : trees->GetComponentsInChildren<engine::InstancedMeshRenderer>(true)) {
            EXPECT_TRUE(r->mesh && r->mesh->deferred()) << "a headless run makes no tree mesh";
            EXPECT_TRUE(r->instances->deferred()) << "a headless run places no tree";
            r->instances->Realize();
            for (const engine::MeshInstance& c : r->instances->items) sum += glm::dvec3(c.tint);
        }
        return sum;
    };
    const glm::dvec3 summer = build(R"({"seed": 3, "trees": 80})");
    EXPECT_NEAR(engine::RenderSettings::fogDensity, 0.0028f, 1e-6f);
    const glm::dvec3 autumn = build(R"({"seed": 3, "trees": 80, "foliage": [3.0, 1.0, 0.4, 1], "hour": 17, "fogDensity": 0.004})");
    EXPECT_NEAR(engine::RenderSettings::fogDensity, 0.004f, 1e-6f);
    auto skies = All<game::skydomeScript2>();
    ASSERT_EQ(skies.size(), 1u);
    EXPECT_FLOAT_EQ(skies[0]->TIME, 17.0f);
    ASSERT_GT(summer.g, 0.0);
    EXPECT_LT(summer.r, summer.g) << "green woods";
    EXPECT_GT(autumn.r, autumn.g) << "turned woods";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelScene, ATrainThatLeavesTheRailsComesDownOnTheGroundAndTheLevelFails) {
    Open(1);
    Run(1.0);
    auto* gm = game::EngineController::instance.get();
    ASSERT_TRUE(gm && gm->TrainOnTrack);
    auto* rail = gm->TrainOnTrack->GetComponent<engine::RailTrain>();
    ASSERT_TRUE(rail && rail->onRails());
    rail->Derail();
    Run(3.0);
    // The failure screen has replaced the level by now: read the result the controller left.
    gm = game::EngineController::instance.get();
    ASSERT_TRUE(gm);
    EXPECT_EQ(gm->State, game::Gamestate::LevelFailed);
    EXPECT_EQ(gm->failTyepe, game::FailType::Crashed);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelFailCondition"), 2);
}

// The pause panel offers the save point once one has been passed; taking the offer resumes the
// level behind the save panel, whose button restarts from there.
TEST_F(LevelScene, ThePausePanelOffersTheLastSavePointOnceOneWasPassed) {
    Open(3);
    auto* gm = game::EngineController::instance.get();
    ASSERT_TRUE(gm);
    auto tap = [](const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        const glm::vec2 p = go->GetComponent<engine::RectTransform>()->screenRect().center();
        engine::Input::InjectPointer(0, true, p);
        Run(0.1);
        engine::Input::InjectPointer(0, false, p);
        Run(0.1);
    };
    // The opening boarding, as a player does it: doors open, everyone aboard, doors shut.
    Run(6.0);
    tap("DoorButton");
    Run(2.5);
    tap("DoorButton");
    Run(1.5);
    ASSERT_TRUE(gm->HUD->activeInHierarchy()) << "handed back to the driver";
    tap("PauseGame");
    ASSERT_TRUE(gm->PausePanel->activeInHierarchy());
    EXPECT_EQ(gm->State, game::Gamestate::Paused);
    auto* offer = GameObject::Find("SavePointOffer")->GetComponent<engine::Button>();
    EXPECT_FALSE(offer->interactable) << "no save point passed yet";
    tap("SavePointOffer");
    EXPECT_FALSE(gm->SavePannel->activeInHierarchy());

    gm->SavePoint = All<game::SavePoint>().front()->transform();
    Run(0.1);
    EXPECT_TRUE(offer->interactable);
    tap("SavePointOffer");
    EXPECT_FALSE(gm->PausePanel->activeInHierarchy());
    EXPECT_EQ(gm->State, game::Gamestate::Active);
    ASSERT_TRUE(gm->SavePannel->activeInHierarchy());
    GameObject* old = gm->TrainOnTrack.get();
    tap("StartFromSavePoint");
    EXPECT_NE(gm->TrainOnTrack.get(), old);
    EXPECT_FALSE(gm->SavePannel->activeInHierarchy());
}

TEST_F(LevelScene, ALevelFileThatCannotBeReadGivesASceneThatSaysSo) {
    const std::filesystem::path folder = runtime.data / "content";
    std::filesystem::create_directories(folder / "levels");
    std::ofstream(folder / "levels" / "level1.json") << "{\"level\": 1, \"track\": [";
    engine::SetContentFolder(folder.string());
    content::BuildLevelScene(1);
    engine::SetContentFolder("");
    GameObject* label = Named("LevelError");
    ASSERT_TRUE(label);
    EXPECT_NE(label->GetComponent<engine::Text>()->text.find("not valid JSON"), std::string::npos);
    EXPECT_FALSE(Named("GameManager"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("level1.json"), std::string::npos) << Errors()[0];
}

// The levels' values are set for a person: a careful run earns three stars without being
// flawless. The line lies at about 90 % of what a flawless run collects, and never above what a
// run keeps that passes one checkpoint a little over the limit (its XP lost and 8 taken off).
// A crossing passed in silence may cost a star: its -100 is the rule.
TEST(LevelValues, ACarefulRunEarnsThreeStarsWithoutBeingFlawless) {
    std::vector<content::LevelTableEntry> table;
    std::string why;
    ASSERT_TRUE(content::LoadLevelTable(content::LevelTablePath(), table, why)) << why;
    ASSERT_EQ(table.size(), 15u);
    for (const content::LevelTableEntry& e : table) {
        const int level = e.level;
        SCOPED_TRACE("level " + std::to_string(level));
        content::LevelData d;
        ASSERT_TRUE(content::LoadLevel(level, d, why)) << why;
        // A checkpoint kept to the limit pays more on the later levels; one passed too fast costs 8.
        const int checkpoint = level <= 10 ? 5 : 10;
        const int flawless = checkpoint * int(d.checkpoints.size()) + 250 * int(d.hornZones.size());
        EXPECT_EQ(game::EngineController::StarsFor(flawless, d.maxXP), 3);
        EXPECT_EQ(game::EngineController::StarsFor(flawless - checkpoint - 8, d.maxXP), 3) << "one checkpoint passed a little fast";
        EXPECT_LE(d.maxXP, flawless * 9 / 10) << "three stars ask no more than about 90 % of a flawless run";
        EXPECT_GE(d.maxXP * 2, flawless) << "and still most of it";
        EXPECT_LT(game::EngineController::StarsFor(flawless / 3, d.maxXP), 3) << "a careless run earns fewer";
    }
}

// The ground is drawn in chunks, each nearer one in full and farther ones from every other or every
// fourth grid line, a skirt hanging from their edges. Whatever two neighbours are drawn with, no
// gap may show between them (the sky would show through): seen from the side of the finer one
// (the eye is nearer it), where the coarser edge stands higher its skirt must reach the finer edge.
class GroundSeams : public LevelScene, public ::testing::WithParamInterface<int> {
protected:
    // Heights along one border of a chunk's mesh: the top edge and the skirt's foot, by position
    // along the border.
    struct Border {
        std::vector<float> along, top, foot;
        void At(float a, float& t, float& f) const {
            size_t i = size_t(std::upper_bound(along.begin(), along.end(), a) - along.begin());
            i = std::clamp<size_t>(i, 1, along.size() - 1);
            const float u = std::clamp((a - along[i - 1]) / (along[i] - along[i - 1]), 0.0f, 1.0f);
            t = top[i - 1] + (top[i] - top[i - 1]) * u;
            f = foot[i - 1] + (foot[i] - foot[i - 1]) * u;
        }
    };
    // The border of `m` where coordinate `axis` (0 x, 2 z) is `value`.
    static Border BorderOf(engine::Mesh& m, int axis, float value) {
        m.Realize();
        std::map<float, std::pair<float, float>> byAlong;  // along -> (top, foot)
        const int other = axis == 0 ? 2 : 0;
        for (const glm::vec3& p : m.positions) {
            if (std::fabs(p[axis] - value) > 1e-2f) continue;
            auto [it, fresh] = byAlong.try_emplace(p[other], p.y, p.y);
            it->second.first = std::max(it->second.first, p.y);
            it->second.second = std::min(it->second.second, p.y);
        }
        Border b;
        for (const auto& [a, h] : byAlong) {
            b.along.push_back(a);
            b.top.push_back(h.first);
            b.foot.push_back(h.second);
        }
        return b;
    }
};

TEST_P(GroundSeams, NeighbouringChunksLeaveNoGapWhateverEachIsDrawnWith) {
    Open(GetParam());
    GameObject* terrain = Named("Terrain");
    ASSERT_TRUE(terrain);
    struct Chunk {
        std::vector<std::shared_ptr<engine::Mesh>> tiers;
        glm::vec3 lo, hi;
    };
    std::vector<Chunk> chunks;
    for (auto* r : terrain->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        Chunk c;
        c.tiers.push_back(r->mesh);
        for (const auto& l : r->lods) c.tiers.push_back(l.mesh);
        r->mesh->Realize();
        const engine::Bounds b = r->mesh->bounds();
        c.lo = b.min();
        c.hi = b.max();
        chunks.push_back(std::move(c));
    }
    ASSERT_GT(chunks.size(), 4u);
    ASSERT_EQ(chunks.front().tiers.size(), 3u) << "full, every other line, every fourth line";
    int borders = 0, gaps = 0;
    float worst = 0;
    for (const Chunk& a : chunks)
        for (const Chunk& b : chunks)
            for (int axis : {0, 2}) {
                const int other = axis == 0 ? 2 : 0;
                // b lies just past a along `axis`, level with it the other way.
                if (std::fabs(a.hi[axis] - b.lo[axis]) > 1e-2f || std::fabs(a.lo[other] - b.lo[other]) > 1e-2f) continue;
                ++borders;
                const float at = a.hi[axis];
                const Border grid = BorderOf(*a.tiers[0], axis, at);
                for (size_t i = 0; i < a.tiers.size(); ++i)
                    for (size_t j = 0; j < b.tiers.size(); ++j) {
                        if (i == j) continue;
                        // c: the coarser of the two, f: the finer.
                        const Border ec = BorderOf(*(i > j ? a.tiers[i] : b.tiers[j]), axis, at);
                        const Border ef = BorderOf(*(i > j ? b.tiers[j] : a.tiers[i]), axis, at);
                        for (float along : grid.along) {
                            float topC, footC, topF, footF;
                            ec.At(along, topC, footC);
                            ef.At(along, topF, footF);
                            const float shortfall = topC > topF ? topF - footC : 0.0f;
                            if (shortfall < -1e-3f) {
                                ++gaps;
                                worst = std::max(worst, -shortfall);
                            }
                        }
                    }
            }
    EXPECT_GT(borders, 4);
    EXPECT_EQ(gaps, 0) << "largest gap " << worst << " m";
}

INSTANTIATE_TEST_SUITE_P(Levels, GroundSeams, ::testing::Values(1, 9, 15));

}  // namespace
