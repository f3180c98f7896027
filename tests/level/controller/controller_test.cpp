// The level controller and its clock, driven through a hand-built level scene.
#include <gtest/gtest.h>

#include "engine/anim/camera_path.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/save_point.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/outside/outside_calls.h"
#include "game/level/train/train_self_controll.h"
#include "level_fixture.h"

namespace level_test {
namespace {

using engine::GameObject;
using game::CamView;
using game::FailType;
using game::Gamestate;

constexpr glm::vec4 kYellow{1, 0.92f, 0.016f, 1};

class ControllerTest : public LevelTest {
protected:
    void Send(const std::string& op, const engine::Arg& arg = {}) { Obj("GameManager")->SendMessage(op, arg); }
    engine::CameraPathAnimator* Path(int i) const { return gm().CManager->ActionCamAnim[size_t(i)]; }
};

TEST_F(ControllerTest, WakesIntoTheLevelOfItsSceneWithTheSelectedTrainAndTheTablesLimits) {
    engine::Time::SetTimeScale(0);  // as a paused screen might leave it
    OpenLevel({.level = 3, .totalTime = 180, .stops = 3, .trains = 3, .selTrain = 2});
    EXPECT_EQ(gm().CurLevel, 3);
    EXPECT_EQ(gm().TotalTime, 180);
    EXPECT_EQ(gm().TotalStations, 3);
    EXPECT_EQ(gm().SelTrain, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gm().State, Gamestate::Active);
    EXPECT_EQ(gm().CurCamView, CamView::FreeOrbit);

    ASSERT_EQ(gm().Trains.size(), 3u);
    ASSERT_TRUE(Train());
    EXPECT_EQ(Train(), gm().Trains[1].get());
    EXPECT_TRUE(Train()->activeInHierarchy());
    EXPECT_FALSE(gm().Trains[0]->activeSelf());
    EXPECT_FALSE(gm().Trains[2]->activeSelf());
    ASSERT_TRUE(gm().BackUpTrain);
    EXPECT_NE(gm().BackUpTrain.get(), Train());
    EXPECT_FALSE(gm().BackUpTrain->activeSelf());
    EXPECT_EQ(gm().Scon.get(), Train()->GetComponent<game::TrainSelfControll>());
    EXPECT_EQ(gm().CManager.get(), Train()->GetComponent<game::CameraManager>());

    EXPECT_FALSE(timer().stop);
    EXPECT_NEAR(timer().timeLeft, 180.0f, 0.1f);
    EXPECT_EQ(timer().text.get(), gm().TimerText.get());

    EXPECT_EQ(gm().curSpeedLimit, 50);
    EXPECT_EQ(TextOf("XPText"), "0");
    EXPECT_EQ(TextOf("SpeedLimitText"), "50");
    EXPECT_FALSE(Shown("SpotCam"));
    EXPECT_FALSE(Shown("UIControlles"));
    for (const char* call : {"outside: StopMusic", "outside: FadeIn", "outside: RequestInterstitial",
                             "outside: RequestRewardedVideoAd", "outside: SendAnalytics InGame:Start"}) {
        EXPECT_EQ(CountLogged(call), 1) << call;
    }

    EXPECT_FALSE(gm().GameStarted);
    Seconds(0.9);
    EXPECT_FALSE(gm().GameStarted);
    Seconds(0.15);
    EXPECT_TRUE(gm().GameStarted);
}

TEST_F(ControllerTest, ATrainNumberWithoutATrainDrivesTrainOne) {
    struct Case {
        int selTrain;  // 0: the key is absent, as on a store that never saw train selection
        const char* expected;
    };
    for (const Case& c : {Case{0, "Train1"}, Case{7, "Train1"}, Case{3, "Train3"}}) {
        SCOPED_TRACE(c.selTrain);
        TearDown();
        SetUp();
        OpenLevel({.trains = 3, .selTrain = c.selTrain});
        ASSERT_TRUE(Train());
        EXPECT_EQ(Train()->name, c.expected);
        EXPECT_TRUE(Train()->activeInHierarchy());
    }
}

TEST_F(ControllerTest, XpNeverFallsBelowZero) {
    struct Case {
        int start, add, expected;
    };
    OpenLevel();
    for (const Case& c : {Case{50, -100, 0}, Case{0, 5, 5}, Case{60, -100, 0}, Case{10, -8, 2}, Case{0, -8, 0},
                          Case{640, 250, 890}}) {
        gm().TotalXP = c.start;
        Send("updateXP", c.add);
        EXPECT_EQ(gm().TotalXP, c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(TextOf("XPText"), std::to_string(c.expected));
    }
}

TEST_F(ControllerTest, SpeedDisplayReadsTheTopSpeedNearItAndTurnsRedOnlyAboveTheLimit) {
    struct Case {
        float speed, top;
        int limit;
        const char* shown;
        glm::vec4 color;
    };
    const Case cases[] = {
        {18.4f, 20, 50, "20", kYellow},    // within 2 of the top speed
        {17.9f, 20, 50, "17", kYellow},    // truncated, 3 below the top
        {50.9f, 100, 50, "50", kYellow},   // at the limit is not above it
        {51.2f, 100, 50, "51", kRed},
        {98.0f, 100, 120, "100", kYellow},
        {0.0f, 20, 50, "0", kYellow},
        {19.0f, 20, 15, "20", kRed},       // the rounded-up top speed is what is judged
    };
    OpenLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        gm().Scon->CurSpeed = c.speed;
        gm().Scon->MaxSpeed = c.top;
        gm().curSpeedLimit = c.limit;
        Frames(1);
        EXPECT_EQ(TextOf("SpeedText"), c.shown);
        EXPECT_EQ(gm().Speed, std::stoi(c.shown));
        EXPECT_EQ(gm().SpeedText->color, c.color);
    }
}

TEST_F(ControllerTest, StarThresholdsFollowMaxXpAndStaySoundBelowThree) {
    struct Case {
        int maxXp, xp, stars;
    };
    const Case cases[] = {
        {600, 0, 0},   {600, 199, 0}, {600, 200, 1}, {600, 399, 1}, {600, 400, 2}, {600, 600, 3},
        {600, 5000, 3}, {601, 199, 0}, {601, 200, 1}, {601, 400, 2}, {601, 600, 3}, {601, 601, 3},
        // Below 3 the map's targets (m/3, 2m/3, m) are the thresholds.
        {2, 0, 1},     {2, 1, 2},     {2, 2, 3},     {1, 0, 2},     {1, 1, 3},     {0, 0, 3},
        {-5, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::EngineController::StarsFor(c.xp, c.maxXp), c.stars) << c.xp << " of " << c.maxXp;
}

TEST_F(ControllerTest, TheLastStopCompletesTheLevelFiveSecondsLaterAndTheResultOutlivesTheScene) {
    struct Case {
        int maxXp, xp, stars;
    };
    for (const Case& c : {Case{601, 400, 2}, Case{2, 2, 3}}) {
        SCOPED_TRACE(c.maxXp);
        TearDown();
        SetUp();
        OpenLevel({.level = 4, .stops = 1, .maxXp = c.maxXp});
        GameObject* spot = GameObject::Create("Spot");
        gm().TotalXP = c.xp;
        gm().StationArrived(spot);
        EXPECT_EQ(gm().State, Gamestate::LevelCompleted);
        EXPECT_TRUE(gm().inAction);
        EXPECT_FALSE(spot->activeSelf());
        EXPECT_TRUE(gm().Controls.brake);
        Seconds(4.9);
        EXPECT_EQ(Scene(), "Level4");
        Seconds(0.2);
        EXPECT_EQ(Scene(), "LevelComplete");
        // The result screens read the level's result after its scene has closed.
        ASSERT_TRUE(game::EngineController::instance.get());
        EXPECT_FALSE(game::EngineController::instance.isLive());
        EXPECT_EQ(gm().LevelStars, c.stars);
        EXPECT_EQ(gm().TotalXP, c.xp);
        EXPECT_EQ(gm().CurLevel, 4);
        EXPECT_TRUE(Logged("Stars " + std::to_string(c.stars) + " xp " + std::to_string(c.xp)));
    }
}

TEST_F(ControllerTest, ClockTextRoundsSecondsAndNeverShowsSixty) {
    struct Case {
        float left;
        const char* shown;
    };
    OpenLevel();
    engine::Time::SetTimeScale(0);  // the clock steps on, taking nothing off
    for (const Case& c : {Case{90.6f, "1:31"}, Case{59.7f, "0:59"}, Case{59.99f, "0:59"}, Case{60.0f, "1:00"},
                          Case{119.5f, "1:59"}, Case{30.5f, "0:31"}, Case{600.0f, "10:00"}, Case{0.3f, "0:00"}}) {
        timer().timeLeft = c.left;
        Frames(1);
        EXPECT_EQ(timer().ClockText(), c.shown) << c.left;
    }
}

TEST_F(ControllerTest, ClockTextIsRefreshedOnGameTime) {
    OpenLevel();
    timer().timeLeft = 91.0f;
    Seconds(0.3);
    EXPECT_EQ(TextOf("TimerText"), "1:31");
    engine::Time::SetTimeScale(0);
    const float frozen = timer().timeLeft;
    Seconds(2);
    EXPECT_FLOAT_EQ(timer().timeLeft, frozen);
}

TEST_F(ControllerTest, RunningOutOfTimeFailsTheLevel) {
    OpenLevel({.totalTime = 2});
    Seconds(1.9);
    EXPECT_EQ(gm().State, Gamestate::Active);
    Seconds(0.2);
    EXPECT_EQ(Scene(), "LevelFail");
    EXPECT_EQ(gm().State, Gamestate::LevelFailed);
    EXPECT_EQ(gm().failTyepe, FailType::TimeOut);
    EXPECT_FALSE(game::Timer::instance.isLive());
    EXPECT_LE(game::Timer::instance->timeLeft, 0.0f);
}

TEST_F(ControllerTest, TheClockStopsWhenTheLevelIsCompleted) {
    OpenLevel({.totalTime = 3, .stops = 1});
    Seconds(1);
    gm().StationArrived(GameObject::Create("Spot"));
    Seconds(2.5);
    ASSERT_EQ(Scene(), "Level3");
    EXPECT_TRUE(timer().stop);
    const float left = timer().timeLeft;
    EXPECT_GT(left, 1.5f);
    Seconds(3);  // the 3 s limit has long passed
    EXPECT_EQ(Scene(), "LevelComplete");
    EXPECT_EQ(gm().State, Gamestate::LevelCompleted);
    EXPECT_FLOAT_EQ(game::Timer::instance->timeLeft, left);
}

TEST_F(ControllerTest, OneStopLevelCompletesAtItsFirstStopWithoutAnInterstitial) {
    OpenLevel({.stops = 1});
    HandBack();
    gm().StationArrived(GameObject::Create("Spot"));
    EXPECT_EQ(gm().StationsReached, 1);
    EXPECT_EQ(gm().State, Gamestate::LevelCompleted);
    EXPECT_TRUE(Path(0)->isPlaying);
    EXPECT_EQ(CountLogged("outside: StopPlayAreaSound"), 1);
    Seconds(5.1);
    EXPECT_EQ(Scene(), "LevelComplete");
    EXPECT_FALSE(Logged("outside: ShowInterstialAd"));
}

TEST_F(ControllerTest, IntermediateStopRunsThePickupAndIgnoresASecondArrival) {
    OpenLevel({.stops = 3});
    HandBack();
    Path(0)->Seek(2);  // left part-way by the opening shot
    GameObject* first = GameObject::Create("Spot1");
    GameObject* second = GameObject::Create("Spot2");
    gm().Controls.SetThrottle(0.7f);
    gm().StationArrived(first);
    EXPECT_EQ(gm().StationsReached, 1);
    EXPECT_TRUE(gm().inAction);
    EXPECT_TRUE(gm().Controls.brake);
    EXPECT_FLOAT_EQ(gm().Controls.throttle(), 0.0f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(gm().State, Gamestate::Active);
    EXPECT_TRUE(Path(0)->isPlaying);
    EXPECT_LT(Path(0)->currentTime, 0.1f);
    EXPECT_EQ(CountLogged("outside: ShowInterstialAd"), 1);

    gm().StationArrived(second);
    EXPECT_EQ(gm().StationsReached, 1);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(CountLogged("outside: ShowInterstialAd"), 1);

    HandBack();
    EXPECT_FALSE(gm().inAction);
    EXPECT_TRUE(Shown("msgText"));
    EXPECT_EQ(TextOf("msgText"), "More Passengers are waiting");
    EXPECT_EQ(gm().msgText->color, kWhite);
    gm().StationArrived(second);
    EXPECT_EQ(gm().StationsReached, 2);
}

TEST_F(ControllerTest, NoMessageAfterTheOpeningBoarding) {
    OpenLevel();
    HandBack();
    EXPECT_FALSE(Shown("msgText"));
    EXPECT_TRUE(Shown("HUD"));
}

TEST_F(ControllerTest, CameraButtonCyclesFromFreeOrbitShowingTheNextViewsIcon) {
    OpenLevel();
    HandBack();
    const int views[] = {5, 6, 7, 8, 0, 1, 2, 3};
    const char* icons[] = {"icon6", "icon7", "icon8", "icon0", "icon1", "icon2", "icon3", "icon4"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Send("UpdateCamIndex");
        Frames(1);
        EXPECT_EQ(int(gm().CurCamView), views[i]);
        EXPECT_EQ(gm().CamBtn->sprite.name, icons[i]);
        const bool cab = views[i] == int(CamView::DriveView);
        EXPECT_TRUE(Shown("UIControlles")) << "the on-screen panel stays live in every view";
        EXPECT_EQ(game::AccelLiver::enabled, cab);
    }
}

TEST_F(ControllerTest, CameraButtonStandsStillWhileTimeIsFrozen) {
    OpenLevel();
    HandBack();
    engine::Time::SetTimeScale(0);
    Send("UpdateCamIndex");
    EXPECT_EQ(gm().CurCamView, CamView::FreeOrbit);
}

TEST_F(ControllerTest, LeavingTheCabHandsTheThrottleToTheSlider) {
    OpenLevel();
    HandBack();
    gm().CurCamView = CamView::TrackView;
    Send("UpdateCamIndex");  // into the cab
    ASSERT_EQ(gm().CurCamView, CamView::DriveView);
    gm().Controls.SetThrottle(0.6f);  // as the lever sets it
    Frames(1);
    EXPECT_FLOAT_EQ(gm().Controls.throttle(), 0.6f);
    Send("UpdateCamIndex");
    EXPECT_FLOAT_EQ(gm().AccelSlider->value, 0.6f);
    Frames(1);
    EXPECT_FLOAT_EQ(gm().Controls.throttle(), 0.6f);
}

// The station approach enters the cab the way the camera button does: the lever is live at the
// current throttle, the panel stays live, the button's icon names the next view.
TEST_F(ControllerTest, LockCamEntersTheCabAsTheCameraButtonDoesAndHidesTheButton) {
    OpenLevel();
    HandBack();
    gm().Controls.SetThrottle(0.6f);
    Send("LockCam");
    EXPECT_EQ(gm().CurCamView, CamView::DriveView);
    EXPECT_FALSE(Shown("CamButton"));
    EXPECT_TRUE(Shown("UIControlles"));
    EXPECT_FLOAT_EQ(gm().AccelSlider->value, 0.6f);
    EXPECT_EQ(gm().CamBtn->sprite.name, "icon4");
    Frames(1);
    EXPECT_TRUE(game::AccelLiver::enabled);
    Send("UnlockCam");
    EXPECT_TRUE(Shown("CamButton"));
    EXPECT_EQ(gm().CurCamView, CamView::DriveView);
}

TEST_F(ControllerTest, FirstThrottleAfterAStopStartsTheTrainAndHidesTheThrottleHelp) {
    OpenLevel();
    gm().AccelHelp->SetActive(true);
    HandBack();
    Frames(3);
    EXPECT_FALSE(gm().TrainStarted);
    gm().AccelSlider->SetValue(0.5f);
    Frames(2);
    EXPECT_TRUE(gm().TrainStarted);
    EXPECT_FALSE(Shown("AccelHelp"));
}

TEST_F(ControllerTest, ThrottleHelpFollowsTheHandBackOnLevelOneUntilItHasBeenShown) {
    struct Case {
        int level;
        int storedFlag;
        bool shown;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " flag " << c.storedFlag);
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetInt("AccelPopUpShown", c.storedFlag);
        OpenLevel({.level = c.level});
        HandBack();
        Seconds(0.9);
        EXPECT_FALSE(Shown("AccelHelp"));
        Seconds(0.2);
        EXPECT_EQ(Shown("AccelHelp"), c.shown);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AccelPopUpShown"), c.shown ? 1 : c.storedFlag);
    }
}

TEST_F(ControllerTest, BannerRisesAndEachMessageKeepsItsOwnHide) {
    OpenLevel();
    gm().ShowMsg("+250XP", false);
    EXPECT_TRUE(Shown("msgText"));
    EXPECT_EQ(TextOf("msgText"), "+250XP");
    EXPECT_EQ(gm().msgText->color, kWhite);
    Seconds(0.5);
    gm().ShowMsg("-100XP", true);
    EXPECT_EQ(gm().msgText->color, kRed);
    EXPECT_FLOAT_EQ(gm().msgText->transform()->position().y, 600.0f);
    Seconds(0.5);
    EXPECT_TRUE(Shown("msgText"));
    // The first message's hide, due 1.1 s after it, also takes the newer one down.
    Seconds(0.15);
    EXPECT_FALSE(Shown("msgText"));
}

TEST_F(ControllerTest, BannerEndsThirtyUnitsAboveItsAnchor) {
    OpenLevel();
    gm().ShowMsg("x", false);
    Seconds(1.02);
    EXPECT_NEAR(gm().msgText->transform()->position().y, 630.0f, 0.01f);
}

TEST_F(ControllerTest, HornAndBrakeButtons) {
    struct Case {
        float slider;
        float sliderAfter;
        bool braking;
    };
    OpenLevel();
    HandBack();
    // The brake brakes at any throttle, coasting too, and holds until the button is let go.
    for (const Case& c : {Case{0.5f, 0.0f, true}, Case{0.1f, 0.0f, true}, Case{0.0f, 0.0f, true}}) {
        SCOPED_TRACE(c.slider);
        gm().Controls.brake = false;
        gm().AccelSlider->SetValue(c.slider);
        gm().Controls.SetThrottle(c.slider);
        const int sounds = CountLogged("outside: PlaySoundEffect 1");
        Send("HaltBreak");
        EXPECT_EQ(CountLogged("outside: PlaySoundEffect 1"), sounds + 1);
        EXPECT_FLOAT_EQ(gm().AccelSlider->value, c.sliderAfter);
        EXPECT_EQ(gm().Controls.throttle(), 0.0f);
        EXPECT_EQ(gm().Controls.brake, c.braking);
        Seconds(1);
        EXPECT_EQ(gm().Controls.brake, c.braking) << "held";
        Send("ReleaseBreak");
        EXPECT_FALSE(gm().Controls.brake);
    }
    Send("HornSound");
    EXPECT_EQ(CountLogged("outside: PlaySoundEffect 0"), 1);
    Send("HornAction", true);
    EXPECT_TRUE(gm().Controls.horn);
    Send("HornAction", false);
    EXPECT_FALSE(gm().Controls.horn);
    Send("StopBreakSound");
    EXPECT_EQ(CountLogged("outside: StopEffectsSource"), 1);
}

TEST_F(ControllerTest, PauseStopsTheClockAndResumes) {
    OpenLevel();
    Send("PauseGame", true);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(gm().State, Gamestate::Paused);
    const float left = timer().timeLeft;
    Seconds(1);
    EXPECT_FLOAT_EQ(timer().timeLeft, left);
    Send("PauseGame", false);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(gm().State, Gamestate::Active);
    Seconds(1);
    EXPECT_NEAR(timer().timeLeft, left - 1.0f, 0.05f);
}

// Resume gives back the time scale and state the pause found; an ended level neither pauses
// nor leaves its end, and its pause button goes.
TEST_F(ControllerTest, ResumeRestoresWhatThePauseFound) {
    struct Case {
        const char* what;
        float scale;
        Gamestate state;
        bool pauses;
    };
    OpenLevel();
    GameObject* pause = GameObject::Create("PauseGame");
    gm().PauseButton = pause;
    for (const Case& c : {Case{"driving", 1.0f, Gamestate::Active, true}, Case{"a freezing help", 0.0f, Gamestate::Active, true},
                          Case{"a crash's slow motion", 0.2f, Gamestate::LevelFailed, false},
                          Case{"the last stop", 1.0f, Gamestate::LevelCompleted, false}}) {
        SCOPED_TRACE(c.what);
        engine::Time::SetTimeScale(c.scale);
        gm().State = c.state;
        Send("PauseGame", true);
        EXPECT_EQ(Shown("PausePanel"), c.pauses);
        EXPECT_EQ(gm().State, c.pauses ? Gamestate::Paused : c.state);
        Send("PauseGame", true);  // a second press changes nothing
        Send("PauseGame", false);
        EXPECT_FALSE(Shown("PausePanel"));
        EXPECT_EQ(gm().State, c.state);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale);
        Frames(1);
        EXPECT_EQ(pause->activeSelf(), c.pauses) << "no pause button once the level has ended";
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(ControllerTest, EveryWayOutOpensItsScene) {
    struct Case {
        const char* op;
        const char* scene;
        int failType;     // -1: not a failure
        bool resetsTime;  // the failure screen, not the level, restores the time scale
    };
    const Case cases[] = {
        {"Replay", "Loading", -1, true},
        {"Exit", "Menu", -1, true},
        {"RestartLevel", "Level3", -1, true},
        {"Crashed", "LevelFail", int(FailType::Crashed), false},
        {"TimeOut", "LevelFail", int(FailType::TimeOut), false},
        {"WrongStation", "LevelFail", int(FailType::WrongStation), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        TearDown();
        SetUp();
        OpenLevel();
        gm().failTyepe = c.failType == int(FailType::Crashed) ? FailType::TimeOut : FailType::Crashed;
        engine::Time::SetTimeScale(0.2f);
        Send(c.op);
        Frames(1);
        EXPECT_EQ(Scene(), c.scene);
        if (c.resetsTime) {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        }
        if (c.failType >= 0) {
            EXPECT_EQ(int(game::EngineController::instance->failTyepe), c.failType);
        }
        if (std::string(c.op) == "Replay") {
            EXPECT_EQ(game::outside::LoadingTarget(), "Level3");
        }
        if (std::string(c.op) == "RestartLevel") {
            EXPECT_TRUE(game::EngineController::instance.isLive());
        }
    }
}

TEST_F(ControllerTest, RestartFromTheSavePointKeepsXpStopsAndClock) {
    extraContent = [] {
        GameObject* save = TriggerAt("SavePoint", 30);
        save->AddComponent<game::SavePoint>();
        save->transform()->SetRotation(engine::QuaternionEuler({0, 90, 0}));
        GameObject::Create("ActionCamera");
    };
    OpenLevel({.stops = 3});
    HandBack();
    MoveFrontTo(29.5f);
    ASSERT_TRUE(gm().SavePoint);
    EXPECT_EQ(gm().SavePoint->gameObject()->name, "SavePoint");
    MoveFrontTo(60);
    gm().StationArrived(GameObject::Create("Spot"));
    HandBack();
    gm().updateXP(120);
    engine::Time::SetTimeScale(0.2f);  // the crash shot's slow motion
    GameObject* crashed = Train();
    const float left = timer().timeLeft;

    gm().StartFromSavePoint();
    EXPECT_FALSE(crashed->activeSelf());
    ASSERT_TRUE(Train());
    EXPECT_NE(Train(), crashed);
    EXPECT_TRUE(Train()->activeInHierarchy());
    EXPECT_NEAR(Train()->transform()->position().z, 30.0f, 1e-4f);
    EXPECT_NEAR(engine::QuaternionToEuler(Train()->transform()->rotation()).y, 90.0f, 1e-3f);
    EXPECT_EQ(gm().Scon.get(), Train()->GetComponent<game::TrainSelfControll>());
    EXPECT_EQ(gm().CManager.get(), Train()->GetComponent<game::CameraManager>());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("ActionCamera"));
    EXPECT_FALSE(Shown("SavePannel"));
    EXPECT_FALSE(gm().BackUpTrain->activeSelf());  // the spare stays for another restart

    EXPECT_EQ(gm().TotalXP, 120);
    EXPECT_EQ(gm().StationsReached, 1);
    EXPECT_FLOAT_EQ(timer().timeLeft, left);
    EXPECT_EQ(gm().State, Gamestate::Active);
    Frames(1);
    EXPECT_EQ(game::TrainSelfControll::instance.get(), gm().Scon.get());
}

TEST_F(ControllerTest, AnIndicatorShownTwiceGoesFourSecondsAfterTheFirstShowing) {
    OpenLevel();
    Send("indicateTurn", true);
    EXPECT_TRUE(Shown("LeftIndicator"));
    EXPECT_FALSE(Shown("RightIndicator"));
    Seconds(2);
    Send("indicateTurn", true);
    Seconds(2.1);
    EXPECT_FALSE(Shown("LeftIndicator"));
}

}  // namespace
}  // namespace level_test
