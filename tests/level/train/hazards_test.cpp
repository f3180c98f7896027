// Crashes, road vehicles, AI trains, fuel stops, horn zones and ground contact, driven through
// the physics world.
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/hazards/activate_ai_train.h"
#include "game/level/hazards/ai_car_trigger.h"
#include "game/level/hazards/ai_train_move.h"
#include "game/level/hazards/ai_train_trigger.h"
#include "game/level/hazards/barricade.h"
#include "game/level/hazards/ai_using_move_to.h"
#include "game/level/hazards/check_collisions.h"
#include "game/level/hazards/dummy_ai_train_move.h"
#include "game/level/hazards/dummy_train_destroyer.h"
#include "game/level/hazards/mo_ai_train2.h"
#include "game/level/hazards/move_ai_train.h"
#include "game/level/hazards/dummy_ai_car.h"
#include "game/level/hazards/fuel_triggers.h"
#include "game/level/hazards/ground_level_fail.h"
#include "game/level/stations/parking_spot.h"
#include "game/level/zones/signal.h"
#include "train_scene.h"

namespace train_test {
namespace {

using engine::GameObject;

class HazardTest : public TrainLevelTest {
protected:
    // A long straight with the player's train near its start; `extra` adds the hazards.
    void OpenLine(const std::function<void()>& extra, TrainSpec spec = {}, float lineLength = 2000) {
        OpenLevel([&] {
            AddPlayerTrain(Straight("Line", {0, 0, 0}, {0, 0, lineLength}), 20, spec);
            if (extra) extra();
        });
        // The camera sequencer's opening shot holds the train; hand it over as the end of the
        // opening boarding does.
        if (spec.cameras) train.root->BroadcastMessage("unFreezTrain");
    }
    // Runs until the failure scene opens; the game seconds it took, or -1.
    double GameSecondsUntilLevelFail(int maxFrames = 60 * 30) {
        const double from = engine::Time::timeAsDouble();
        if (!RunUntil([] { return SceneName() == "LevelFail"; }, maxFrames)) return -1;
        return engine::Time::timeAsDouble() - from;
    }
    bool Crashed() const { return gm()->State == game::Gamestate::LevelFailed; }
};

TEST_F(HazardTest, FullThrottleIntoABarricadeCrashesInSlowMotionAndFailsTheLevel) {
    GameObject* barricade = nullptr;
    OpenLine(
        [&] {
            barricade = Box("Barricade", {0, 1.5f, 60}, {4, 3, 1}, false);
            barricade->AddComponent<game::Barricade>();
            // A second obstacle right behind: the crash is already under way when the train gets there.
            Box("SecondBarricade", {0, 1.5f, 63}, {4, 3, 1}, false)->AddComponent<game::Barricade>();
        },
        {.maxSpeed = 60, .cameras = true});
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return Crashed(); }));
    EXPECT_EQ(gm()->failTyepe, game::FailType::Crashed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    EXPECT_TRUE(Logged("Crashed EngineCollider"));
    EXPECT_TRUE(Logged("outside: PlaySoundEffect 2"));
    EXPECT_NE(barricade->GetComponent<engine::Rigidbody>(), nullptr) << "the shot throws the barricade";
    EXPECT_FALSE(Logged("outside: ShowLevelFailedInterstitialAd"));

    const double took = GameSecondsUntilLevelFail();
    EXPECT_NEAR(took, 1.4, 0.02);
    EXPECT_EQ(LogCount("outside: ShowLevelFailedInterstitialAd"), 1);
    EXPECT_EQ(LogCount("Crashed EngineCollider"), 1);
    ASSERT_NE(game::EngineController::instance.get(), nullptr);
    EXPECT_EQ(game::EngineController::instance->failTyepe, game::FailType::Crashed);
}

TEST_F(HazardTest, ABarricadeHitByAnythingButTheTrainFrontDoesNothing) {
    OpenLine([&] {
        Box("Barricade", {30, 0.5f, 60}, {4, 1, 4}, false)->AddComponent<game::Barricade>();
        GameObject* crate = Box("Crate", {30, 3, 60}, {1, 1, 1}, false);
        crate->AddComponent<engine::Rigidbody>();
    });
    Frames(120);
    EXPECT_EQ(gm()->State, game::Gamestate::Active);
    EXPECT_FALSE(Logged("Crashed"));
}

struct ObstacleCase {
    const char* tag;
    bool hasBody;
    bool crashes;
};

class ObstacleTest : public HazardTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTest, HittingTrafficCrashesAtHalfSpeedAndThrowsTheObjectHit) {
    const ObstacleCase c = GetParam();
    GameObject* obstacle = nullptr;
    OpenLine(
        [&] {
            obstacle = Box("Obstacle", {0, 1.5f, 60}, {3, 3, 3}, false);
            obstacle->tag = c.tag;
            if (c.hasBody) {
                auto* rb = obstacle->AddComponent<engine::Rigidbody>();
                rb->isKinematic = true;
                rb->constraints = engine::RigidbodyConstraints::FreezeAll;
            }
        },
        {.maxSpeed = 60, .cameras = true, .crashChecks = true});
    gm()->Controls.SetThrottle(1);
    const bool crashed = RunUntil([&] { return Crashed(); }, 60 * 8);
    EXPECT_EQ(crashed, c.crashes);
    if (!c.crashes) return;
    EXPECT_EQ(gm()->failTyepe, game::FailType::Crashed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(LogCount("Crasheeed"), 1);
    auto* body = obstacle->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(obstacle->GetComponents<engine::Rigidbody>().size(), 1u);
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);
    EXPECT_NEAR(GameSecondsUntilLevelFail(), 1.4, 0.02);
    EXPECT_EQ(LogCount("Crasheeed"), 1) << "later contacts during the shot change nothing";
    EXPECT_EQ(LogCount("outside: ShowLevelFailedInterstitialAd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Traffic, ObstacleTest,
                         ::testing::Values(ObstacleCase{"AIBody", false, true}, ObstacleCase{"DummyAI", true, true},
                                           ObstacleCase{"DummyAI", false, true},
                                           ObstacleCase{"Untagged", false, false}),
                         [](const auto& info) {
                             return std::string(info.param.tag) + (info.param.hasBody ? "WithBody" : "");
                         });

TEST_F(HazardTest, ARoadVehicleReleasedByItsTriggerDrivesOntoTheCrossing) {
    GameObject* car = nullptr;
    OpenLine(
        [&] {
            GameObject* path = GameObject::Create("CarPath");
            for (glm::vec3 p : {glm::vec3(15, 1.5f, 70), glm::vec3(7, 1.5f, 70), glm::vec3(0, 1.5f, 70)})
                GameObject::Create("Point", path->transform())->transform()->SetPosition(p);
            car = Box("Car", {0, 0, 0}, {2, 2, 4}, false);
            car->tag = "DummyAI";
            auto* rb = car->AddComponent<engine::Rigidbody>();
            rb->isKinematic = true;
            auto* drive = car->AddComponent<game::DummyAICar>();
            drive->PathGroup = path->transform();
            drive->time = 1;
            car->SetActive(false);
            Box("CarTrigger", {0, 1.5f, 30}, {6, 6, 2}, true)->AddComponent<game::AICarTrigger>()->Cars = {car};
        },
        {.maxSpeed = 40, .cameras = true, .crashChecks = true});
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return car->activeSelf(); }, 60 * 10));
    ASSERT_TRUE(RunUntil([&] { return Crashed(); }, 60 * 10));
    EXPECT_NEAR(car->transform()->position().x, 0, 0.5f) << "it stood on the crossing";
    EXPECT_TRUE(Logged("Crasheeed"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(HazardTest, ARoadVehicleWaitsAtItsFirstPointUntilToldAndRestartsFromIt) {
    GameObject* car = nullptr;
    OpenLine([&] {
        GameObject* path = GameObject::Create("CarPath");
        for (glm::vec3 p : {glm::vec3(50, 0, 0), glm::vec3(60, 0, 0)})
            GameObject::Create("Point", path->transform())->transform()->SetPosition(p);
        car = GameObject::Create("Car");
        auto* drive = car->AddComponent<game::DummyAICar>();
        drive->PathGroup = path->transform();
        drive->time = 2;
    });
    Frames(120);
    EXPECT_EQ(car->transform()->position(), glm::vec3(50, 0, 0));
    car->SendMessage("StartMoving");
    Frames(60);
    EXPECT_NEAR(car->transform()->position().x, 55, 0.5f) << "constant pace";
    car->SendMessage("StartMoving");
    EXPECT_EQ(car->transform()->position(), glm::vec3(50, 0, 0));
    Frames(150);
    EXPECT_NEAR(car->transform()->position().x, 60, 1e-3f);
}

// An AI train on a line of its own along x, released by the player passing a trigger; its start
// turns the signal red, its rear clearing the crossing turns it green and switches the tracks
// back, and its front reaching the end of its run removes it.
class AiTrainTest : public HazardTest, public ::testing::WithParamInterface<bool> {
protected:
    void OpenCrossing(bool signalActive) {
        OpenLine([&, signalActive] {
            engine::TrackSegment* aiLine = Straight("AiLine", {-40, 0, 300}, {200, 0, 300});
            aiTrain = GameObject::Create("AITrain");
            const engine::TrackPose pose = aiLine->PoseAt(0);
            aiTrain->transform()->SetPositionAndRotation(pose.position, pose.rotation);
            auto* rail = aiTrain->AddComponent<engine::RailTrain>();
            rail->startSegment = aiLine;
            GameObject* body = GameObject::Create("AIEngine", aiTrain->transform());
            body->tag = "AIBody";
            body->transform()->SetLocalPosition({0, 1.5f, 0});
            body->AddComponent<engine::Rigidbody>()->mass = 5;
            body->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 6};
            for (auto [name, z] : {std::pair{"AIFront", 3.5f}, std::pair{"AIBack", -3.5f}}) {
                GameObject* marker = GameObject::Create(name, body->transform());
                marker->transform()->SetLocalPosition({0, 0, z});
                marker->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.5f};
            }
            for (int i = 0; i < 2; ++i) {
                GameObject* wheel = GameObject::Create("AIWheel", aiTrain->transform());
                wheel->transform()->SetLocalPosition({0, 0.5f, i == 0 ? 2.0f : -2.0f});
                wheel->AddComponent<engine::Rigidbody>();
                wheel->AddComponent<engine::SphereCollider>()->radius = 0.5f;
                wheel->AddComponent<game::AiTrainMove>()->SpeedOfTrain = 20;
            }
            aiTrain->AddComponent<game::ActivateAiTrain>()->Train = aiTrain;

            signal = GameObject::Create("Signal");
            auto* lights = signal->AddComponent<game::Signal>();
            red = GameObject::Create("Red", signal->transform());
            green = GameObject::Create("Green", signal->transform());
            lights->RedLight = red;
            lights->GreenLight = green;
            signal->SetActive(signalActive);

            switchedOn = Straight("SpurA", {60, 0, 0}, {60, 0, 50});
            switchedOff = Straight("SpurB", {70, 0, 0}, {70, 0, 50});
            switchedOn->GetComponent<engine::MeshCollider>()->SetEnabled(false);

            auto* start = Box("AiStart", {0, 1.5f, 30}, {6, 6, 2}, true)->AddComponent<game::AiTrainTrigger>();
            start->Train = aiTrain;
            start->Signal = signal;
            start->type = 0;
            // The AI line's triggers stand on the player's line too, far ahead: they must ignore it.
            auto* clear = Box("AiClear", {40, 1.5f, 300}, {2, 6, 6}, true)->AddComponent<game::AiTrainTrigger>();
            clear->type = 2;
            clear->Signal = signal;
            clear->ExtraTracks = {switchedOn->gameObject(), switchedOff->gameObject()};
            auto* end = Box("AiEnd", {120, 1.5f, 300}, {2, 6, 6}, true)->AddComponent<game::AiTrainTrigger>();
            end->type = 1;
            end->Train = aiTrain;
        });
    }
    GameObject* aiTrain = nullptr;
    GameObject* signal = nullptr;
    GameObject* red = nullptr;
    GameObject* green = nullptr;
    engine::TrackSegment* switchedOn = nullptr;
    engine::TrackSegment* switchedOff = nullptr;
};

TEST_P(AiTrainTest, TheAiTrainCrossesUnderASignalAndLeaves) {
    const bool signalActive = GetParam();
    OpenCrossing(signalActive);
    engine::Handle<GameObject> ai = aiTrain;
    EXPECT_FALSE(aiTrain->activeSelf()) << "hidden until started";
    const bool redBefore = red->activeSelf();
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return aiTrain->activeSelf(); }, 60 * 10));
    gm()->Controls.SetThrottle(0);
    gm()->Controls.brake = true;
    Frames(1);
    for (auto* wheel : aiTrain->GetComponentsInChildren<game::AiTrainMove>()) {
        EXPECT_TRUE(wheel->CanMove);
        EXPECT_EQ(wheel->rb->constraints, engine::RigidbodyConstraints::None);
    }
    if (signalActive) {
        EXPECT_TRUE(red->activeSelf());
        EXPECT_FALSE(green->activeSelf());
    } else {
        EXPECT_EQ(red->activeSelf(), redBefore) << "an inactive signal is left alone";
    }

    ASSERT_TRUE(RunUntil([&] { return Logged("Crossed"); }, 60 * 60));
    if (signalActive) {
        EXPECT_FALSE(red->activeSelf());
        EXPECT_TRUE(green->activeSelf());
    } else {
        EXPECT_EQ(red->activeSelf(), redBefore);
    }
    EXPECT_TRUE(switchedOn->IsOpen());
    EXPECT_FALSE(switchedOff->IsOpen());
    EXPECT_EQ(LogCount("Crossed"), 1);

    ASSERT_TRUE(RunUntil([&] { return !ai; }, 60 * 60)) << "the end trigger removes the AI train";
    EXPECT_EQ(gm()->State, game::Gamestate::Active);
}

INSTANTIATE_TEST_SUITE_P(Signal, AiTrainTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SignalActive" : "SignalInactive"; });

// A fuel stop inside its parking spot, with the train standing in it from the start.
class FuelStopTest : public HazardTest {
protected:
    void OpenFuelStop(float at) {
        OpenLine([&, at] {
            spot = GameObject::Create("FuelSpot");
            spot->AddComponent<game::ParkingSpot>();
            popUp = GameObject::Create("FuelPopUp");
            popUp->SetActive(false);
            GameObject* trigger = Box("FuelTrigger", {0, 1.5f, at}, {6, 6, 20}, true);
            trigger->transform()->SetParent(spot->transform());
            fuel = trigger->AddComponent<game::FuelTriggers>();
            fuel->Spot = spot->GetComponent<game::ParkingSpot>();
            fuel->FuelPopUp = popUp;
            hud = GameObject::Create("HUD");
            controls = GameObject::Create("UIControlles");
            building()->HUD = hud;
            building()->UIControlles = controls;
        });
        controls->SetActive(true);
        gm()->TrainStarted = true;
    }
    GameObject* spot = nullptr;
    GameObject* popUp = nullptr;
    GameObject* hud = nullptr;
    GameObject* controls = nullptr;
    game::FuelTriggers* fuel = nullptr;
};

TEST_F(FuelStopTest, StoppedInsideItShowsThePopUpOnceUntilTheDriverContinues) {
    OpenFuelStop(22);
    Frames(60);
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_FALSE(spot->activeSelf());
    EXPECT_FALSE(gm()->TrainStarted);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(LogCount("outside: ShowLevelFailedInterstitialAd"), 1);
    EXPECT_EQ(gm()->StationsReached, 0);
    EXPECT_EQ(gm()->Controls.brake, false) << "a fuel stop neither brakes nor freezes";

    fuel->OnContinueBtnClicked();
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(gm()->TrainStarted);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(train.sound->Sources[1]->isPlaying());
    Frames(60);
    EXPECT_EQ(LogCount("outside: ShowLevelFailedInterstitialAd"), 1);
}

TEST_F(FuelStopTest, PassingThroughAtSpeedShowsNothing) {
    OpenFuelStop(150);
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return train.engine->transform()->position().z > 200; }));
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_TRUE(spot->activeSelf());
    EXPECT_FALSE(Logged("outside: ShowLevelFailedInterstitialAd"));
}

TEST_F(FuelStopTest, AFailedLevelIgnoresTheStop) {
    OpenFuelStop(22);
    gm()->State = game::Gamestate::LevelFailed;
    Frames(30);
    EXPECT_FALSE(popUp->activeSelf());
}

struct HornCase {
    bool horn;
    int startXp;
    int endXp;
    const char* message;
    bool negative;
};

class HornZoneTest : public HazardTest, public ::testing::WithParamInterface<HornCase> {};

TEST_P(HornZoneTest, TheHornHeldInTheZoneEarnsXpAndSilenceCostsIt) {
    const HornCase c = GetParam();
    GameObject* zone = nullptr;
    OpenLine(
        [&] {
            zone = Box("HornZoneMain", {0, 1.5f, 60}, {6, 6, 20}, true);
            GameObject* banner = GameObject::Create("msgText");
            building()->msgText = banner->AddComponent<engine::Text>();
        },
        {.maxSpeed = 40, .crashChecks = true});
    gm()->updateXP(c.startXp);
    gm()->Controls.horn = c.horn;
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([&] { return !zone->activeSelf(); }, 60 * 20));
    EXPECT_EQ(gm()->TotalXP, c.endXp);
    EXPECT_EQ(gm()->msgText->text, c.message);
    EXPECT_EQ(gm()->msgText->color.g < 0.5f, c.negative);
    RunUntil([&] { return train.engine->transform()->position().z > 100; });
    EXPECT_EQ(gm()->TotalXP, c.endXp) << "the zone judged once";
}

INSTANTIATE_TEST_SUITE_P(Horn, HornZoneTest,
                         ::testing::Values(HornCase{true, 0, 250, "+250XP Horn at the crossing", false},
                                           HornCase{false, 160, 60, "-100XP No horn at the crossing", true},
                                           HornCase{false, 60, 0, "-100XP No horn at the crossing", true}));

struct GroundCase {
    bool trigger;  // the ground is a trigger volume rather than solid scenery
};

class GroundTest : public HazardTest, public ::testing::WithParamInterface<GroundCase> {
protected:
    void OpenGround(bool trigger) {
        OpenLine(
            [&, trigger] {
                GameObject* ground = trigger ? Box("Field", {0, 1.5f, 50}, {6, 6, 10}, true)
                                             : Box("Field", {0, -2.0f, 130}, {60, 1, 140}, false);
                ground->tag = "Ground";
                train.engine->gameObject()->AddComponent<game::GroundLevelFail>();
            },
            {.maxSpeed = 40}, 60);
    }
};

TEST_P(GroundTest, ATrainOnTheGroundFailsTheLevelAsACrash) {
    const GroundCase c = GetParam();
    OpenGround(c.trigger);
    gm()->Controls.SetThrottle(1);
    ASSERT_TRUE(RunUntil([] { return SceneName() != "Level3"; }, 60 * 20));
    EXPECT_EQ(SceneName(), "LevelFail");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelFailCondition"), 2);
    ASSERT_NE(game::EngineController::instance.get(), nullptr);
    EXPECT_EQ(game::EngineController::instance->failTyepe, game::FailType::Crashed);
    EXPECT_EQ(game::EngineController::instance->State, game::Gamestate::LevelFailed);
    EXPECT_EQ(Logged("LevelFail"), !c.trigger) << "the contact with solid ground logs it";
    EXPECT_FALSE(Logged("levelFailed"));
}

INSTANTIATE_TEST_SUITE_P(Ground, GroundTest, ::testing::Values(GroundCase{false}, GroundCase{true}),
                         [](const auto& info) { return info.param.trigger ? "Trigger" : "Solid"; });

TEST_F(GroundTest, ACrashShotAlreadyRunningIsLeftToFinish) {
    OpenGround(false);
    gm()->State = game::Gamestate::LevelFailed;  // as a crash leaves it
    gm()->Controls.SetThrottle(1);
    Frames(60 * 12);
    EXPECT_TRUE(train.rail->derailed());
    EXPECT_EQ(SceneName(), "Level3");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelFailCondition"), 0);
}


TEST_F(HazardTest, ScriptedAiTrainsMoveAsTold) {
    GameObject* axes = nullptr;
    GameObject* backward = nullptr;
    GameObject* seeker = nullptr;
    GameObject* target = nullptr;
    GameObject* hidden = nullptr;
    OpenLine([&] {
        axes = GameObject::Create("AxisTrain");
        axes->transform()->SetPosition({100, 0, 0});
        auto* m = axes->AddComponent<game::MoveAiTrain>();
        m->MovingZMinus = true;
        m->MovingXPlus = true;
        m->Speed = 2;
        backward = GameObject::Create("BackwardTrain");
        backward->transform()->SetPosition({200, 0, 0});
        backward->transform()->SetLocalEulerAngles({0, 90, 0});  // forward is +x
        backward->AddComponent<game::DummyAITrainMove>()->Speed = 3;
        target = GameObject::Create("Target");
        target->transform()->SetPosition({300, 0, 10});
        seeker = GameObject::Create("Seeker");
        seeker->transform()->SetPosition({300, 0, 0});
        auto* s = seeker->AddComponent<game::AIUsingMoveTo>();
        s->Target = target->transform();
        s->speed = 4;
        hidden = GameObject::Create("Hidden");
        GameObject::Create("Hider")->AddComponent<game::MoAiTrain2>()->ThisTrainObj = hidden->transform();
    });
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CanMoveAiTrain", 7), 0);
    const glm::vec3 axesFrom = axes->transform()->position();
    const glm::vec3 seekerFrom = seeker->transform()->position();
    Frames(60);
    // Each set direction moves it by Speed per second: −z and +x.
    EXPECT_NEAR(axes->transform()->position().x - axesFrom.x, 2, 0.05f);
    EXPECT_NEAR(axes->transform()->position().z - axesFrom.z, -2, 0.05f);
    EXPECT_EQ(backward->transform()->position(), glm::vec3(200, 0, 0)) << "waits for StartTrain";
    EXPECT_NEAR(seeker->transform()->position().z - seekerFrom.z, 4, 0.05f);

    backward->BroadcastMessage("StartTrain");
    engine::PlayerPrefs::SetInt("CanMoveAiTrain", 1);
    const glm::vec3 axesHeld = axes->transform()->position();
    Frames(60);
    EXPECT_NEAR(backward->transform()->position().x, 197, 0.05f);
    EXPECT_EQ(axes->transform()->position(), axesHeld) << "the stored flag holds it";
    Frames(120);
    EXPECT_EQ(seeker->transform()->position(), target->transform()->position()) << "it stops at its target";
}

TEST_F(HazardTest, TheDestroyerRemovesAScriptedTrainWhenItsEndMarkerArrives) {
    GameObject* scripted = nullptr;
    OpenLine([&] {
        scripted = GameObject::Create("ScriptedTrain");
        Box("Destroyer", {0, 1.5f, 40}, {6, 6, 2}, true)->AddComponent<game::DummyTrainDestroyer>()->Train = scripted;
        // The moving train carries the end marker here.
        GameObject* marker = GameObject::Create("DummyDestroyer", train.engine->transform());
        marker->transform()->SetLocalPosition({0, 0, 2});
        marker->AddComponent<engine::BoxCollider>();
    });
    engine::Handle<GameObject> watch = scripted;
    gm()->Controls.SetThrottle(1);
    EXPECT_TRUE(RunUntil([&] { return !watch; }, 60 * 10));
}

}  // namespace
}  // namespace train_test
