// Station stops through the real path: the train's front in the platform triggers, the door
// button tapped on the canvas, the passengers walking, the controller counting and finishing.
#include <glm/glm.hpp>

#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/slider.h"
#include "game/level/stations/park_triggers.h"
#include "tests/level/stations/level_scene.h"

namespace game::test {
namespace {

class StationStop : public LevelScene {
protected:
    // Runs the front into the platform's parking area at `approach` speed, then at `crawl`.
    void DriveInto(int station, float approach = 20, float crawl = 9) {
        const float z = layout.stations[size_t(station)].z;
        PlaceFront(z - 70);
        Roll(approach);
        ASSERT_TRUE(RunUntil([&] { return Spot(station)->FrontActive; }, 20));
        Roll(crawl);
    }

    void Stand() { Roll(0); }

    bool AllFiguresShown(bool shown) const {
        for (Passenger* p : Passengers())
            if (p->Child->activeSelf() != shown) return false;
        return true;
    }
};

TEST_F(StationStop, OpeningBoardingRunsOnTheDoorButtonWithItsTimings) {
    OpenLevel(1);

    // The intro shot holds the view; the passengers wait standing where they were placed.
    EXPECT_EQ(ActiveView(), -1);
    EXPECT_TRUE(Cams()->ActionCam->enabled());
    EXPECT_TRUE(Cams()->ActionCam->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Path(0)->isPlaying);
    EXPECT_FALSE(Path(1)->gameObject()->activeSelf());
    EXPECT_FALSE(gm()->HUD->activeSelf());
    EXPECT_FALSE(gm()->CamButton->activeSelf());
    EXPECT_GE(Messages()->Count("FreezTrain"), 1);
    for (Passenger* p : Passengers()) {
        EXPECT_TRUE(p->Child->activeSelf());
        EXPECT_EQ(p->Anim->GetInteger("CurAnim"), 0);
    }

    // The end of the pick-up path brings the open button and, on level 1, the first door help.
    ASSERT_TRUE(RunUntil([&] { return DoorButtonObject()->activeSelf(); }, 3));
    EXPECT_EQ(DoorButtonImage()->sprite.name, "door_open");
    EXPECT_TRUE(gm()->DoorHelp1->activeSelf());
    EXPECT_FALSE(gm()->DoorHelp2->activeSelf());

    TapDoorButton();
    EXPECT_TRUE(Logged("Doooor"));
    EXPECT_TRUE(Logged("Open"));
    EXPECT_TRUE(DoorAnimator()->IsTriggerSet("Open"));
    EXPECT_FALSE(DoorButtonObject()->activeSelf());
    EXPECT_FALSE(gm()->DoorCanbeClosed);
    EXPECT_FALSE(gm()->DoorHelp1->activeSelf());
    for (Passenger* p : Passengers()) EXPECT_EQ(p->Anim->GetInteger("CurAnim"), 1);

    // A second press within 2 s finds no button to press.
    Run(1.5);
    TapDoorButton();
    EXPECT_EQ(LogCount("Doooor"), 1);
    EXPECT_FALSE(DoorButtonObject()->activeSelf());

    // 2 s after opening the first passenger turns the button into the close button.
    Run(0.6);
    EXPECT_TRUE(DoorButtonObject()->activeSelf());
    EXPECT_TRUE(gm()->DoorCanbeClosed);
    EXPECT_EQ(DoorButtonImage()->sprite.name, "door_close");
    EXPECT_FALSE(gm()->DoorHelp1->activeSelf());
    EXPECT_TRUE(gm()->DoorHelp2->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DoorHelpPopUp"), 1);

    // The walk into the train takes 10 s after 0.6 s; the figure then disappears.
    Run(10.4 - 2.1 - 2 * kDt);
    EXPECT_TRUE(AllFiguresShown(true));
    Run(0.4);
    EXPECT_TRUE(AllFiguresShown(false));

    const glm::vec3 boarded = Passengers().front()->transform()->position();
    EXPECT_NEAR(glm::distance(boarded, Find("InPath")->transform()->GetChild(2)->position()), 0.0f, 1e-3f);

    DoorAnimator()->ResetTrigger("Open");
    TapDoorButton();
    EXPECT_TRUE(DoorAnimator()->IsTriggerSet("Close"));
    EXPECT_FALSE(DoorButtonObject()->activeSelf());
    EXPECT_FALSE(gm()->DoorCanbeClosed);
    EXPECT_FALSE(gm()->DoorHelp2->activeSelf());

    // One second after closing the train is handed back in the chosen view.
    Run(0.9);
    EXPECT_FALSE(gm()->HUD->activeSelf());
    EXPECT_EQ(Messages()->Count("unFreezTrain"), 0);
    Run(0.15);
    EXPECT_TRUE(gm()->HUD->activeSelf());
    EXPECT_TRUE(gm()->UIControlles->activeSelf());
    EXPECT_EQ(Messages()->Count("unFreezTrain"), 1);
    EXPECT_EQ(ActiveView(), int(CamView::FreeOrbit));
    EXPECT_FALSE(Cams()->ActionCam->enabled());
    EXPECT_FALSE(Path(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Path(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Cams()->Driver->activeSelf());
    EXPECT_FALSE(gm()->inAction);
    EXPECT_FALSE(Logged("outside: PlayPlayAreaSound"));

    // The station ambience follows 2 s after closing; no message after the opening boarding.
    Run(1);
    EXPECT_TRUE(Logged("outside: PlayPlayAreaSound"));
    EXPECT_FALSE(gm()->msgText->gameObject()->activeSelf());
}

TEST_F(StationStop, IntermediateStopPicksUpAndSaysMorePassengersAreWaiting) {
    OpenLevel(2);
    FinishOpening();
    Messages()->seen.clear();

    // The approach forces the cab view and hides the camera button.
    PlaceFront(20);
    Roll(40);
    ASSERT_TRUE(RunUntil([&] { return gm()->CurCamView == CamView::DriveView; }, 10));
    EXPECT_FALSE(gm()->CamButton->activeSelf());
    EXPECT_EQ(ActiveView(), int(CamView::DriveView));
    EXPECT_FALSE(Cams()->Driver->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return gm()->CamButton->activeSelf(); }, 10)) << "leaving the approach shows the button";

    // At speed 10 the front passes through the parking area without stopping.
    PlaceFront(90);
    Roll(10);
    ASSERT_TRUE(RunUntil([&] { return Spot(0)->FrontActive; }, 20));
    Frames(3);
    EXPECT_EQ(gm()->StationsReached, 0);
    EXPECT_TRUE(Spot(0)->gameObject()->activeSelf());

    // Crawling at 9 counts as stopped, without any braking.
    EXPECT_FALSE(gm()->Controls.brake);
    Roll(9);
    Frames(1);
    Stand();
    EXPECT_EQ(gm()->StationsReached, 1);
    EXPECT_TRUE(gm()->Controls.brake);
    EXPECT_TRUE(gm()->inAction);
    EXPECT_FALSE(Spot(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Find("Chars1")->activeSelf());
    EXPECT_TRUE(Logged("outside: ShowInterstialAd"));
    EXPECT_GE(Messages()->Count("FreezTrain"), 1);

    // The pick-up shot: views off, action camera on path 0 from its start, controls hidden.
    EXPECT_EQ(ActiveView(), -1);
    EXPECT_TRUE(Cams()->ActionCam->enabled());
    EXPECT_TRUE(Path(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Path(0)->isPlaying);
    EXPECT_LT(Path(0)->currentTime, 0.1f);
    EXPECT_FALSE(Path(1)->gameObject()->activeSelf());
    EXPECT_FALSE(gm()->UIControlles->activeSelf());
    EXPECT_FALSE(gm()->HUD->activeSelf());
    EXPECT_FALSE(gm()->TrainStarted);
    for (Passenger* p : Passengers()) {
        EXPECT_TRUE(p->Child->activeSelf());
        EXPECT_EQ(p->transform()->localPosition(), p->initPosition);
        EXPECT_EQ(p->Anim->GetInteger("CurAnim"), 0);
    }

    OpenAndBoard();
    EXPECT_FALSE(gm()->DoorHelp1->activeSelf()) << "door helps belong to level 1";
    CloseDoorsAndHandBack();
    EXPECT_TRUE(gm()->msgText->gameObject()->activeSelf());
    EXPECT_EQ(gm()->msgText->text, "More Passengers are waiting");
    EXPECT_EQ(gm()->msgText->color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(ActiveView(), int(CamView::DriveView));
    EXPECT_FALSE(gm()->inAction);
}

TEST_F(StationStop, LastStopLetsThePassengersOutAtThreeSecondsAndCompletesAtFive) {
    OpenLevel(2);
    FinishOpening();
    DriveInto(0);
    ASSERT_TRUE(RunUntil([&] { return gm()->StationsReached == 1; }, 1));
    Stand();
    OpenAndBoard();
    Run(9);
    CloseDoorsAndHandBack();
    ASSERT_TRUE(AllFiguresShown(false));

    DoorAnimator()->ResetTrigger("Open");
    DriveInto(1);
    bool doorButtonSeen = false;
    ASSERT_TRUE(RunUntil([&] { return gm()->StationsReached == 2; }, 2));
    Stand();
    EXPECT_EQ(gm()->State, Gamestate::LevelCompleted);
    EXPECT_TRUE(Path(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Path(1)->isPlaying);
    EXPECT_FALSE(Path(0)->gameObject()->activeSelf());
    EXPECT_EQ(ActiveView(), -1);
    EXPECT_TRUE(Cams()->ActionCam->enabled());
    EXPECT_FALSE(gm()->HUD->activeSelf());
    EXPECT_FALSE(gm()->UIControlles->activeSelf());

    auto watch = [&](double seconds) {
        RunUntil([&] {
            if (SceneName() == "Level2") doorButtonSeen = doorButtonSeen || DoorButtonObject()->activeSelf();
            return false;
        }, seconds);
    };
    watch(2.9);
    EXPECT_TRUE(AllFiguresShown(false));
    EXPECT_FALSE(DoorAnimator()->IsTriggerSet("Open"));
    watch(0.2);
    EXPECT_TRUE(AllFiguresShown(true));
    EXPECT_TRUE(DoorAnimator()->IsTriggerSet("Open"));
    const glm::vec3 firstOut = Find("OutPath")->transform()->GetChild(0)->position();
    for (Passenger* p : Passengers()) {
        EXPECT_NEAR(glm::distance(p->transform()->position(), firstOut), 0.0f, 1e-3f) << "still in its 1 s delay";
        EXPECT_EQ(p->Anim->GetInteger("CurAnim"), 1);
    }
    watch(1.8);
    EXPECT_EQ(SceneName(), "Level2");
    watch(0.2);
    EXPECT_EQ(SceneName(), "LevelComplete");
    EXPECT_FALSE(doorButtonSeen);
}

TEST_F(StationStop, AOneStationLevelCompletesAtItsOnlyStopWithoutAnInterstitialOrDoorButton) {
    layout.stops = 1;
    layout.stations = {{100}};
    OpenLevel(2);
    FinishOpening();
    DriveInto(0);
    ASSERT_TRUE(RunUntil([&] { return gm()->StationsReached == 1; }, 2));
    Stand();
    EXPECT_EQ(gm()->State, Gamestate::LevelCompleted);
    EXPECT_FALSE(Logged("outside: ShowInterstialAd"));
    bool doorButtonSeen = false;
    RunUntil([&] {
        if (SceneName() != "Level2") return true;
        doorButtonSeen = doorButtonSeen || DoorButtonObject()->activeSelf();
        return false;
    }, 5.2);
    EXPECT_EQ(SceneName(), "LevelComplete");
    EXPECT_FALSE(doorButtonSeen);
}

TEST_F(StationStop, AWrongStationIsHarmlessAtSpeedAndFailsTheLevelWhenStoppedIn) {
    layout.stations = {{100, true}, {300}};
    OpenLevel(2);
    FinishOpening();

    DriveInto(0, 20, 10);
    ASSERT_TRUE(RunUntil([&] { return Spot(0)->FrontActive; }, 5));
    ASSERT_TRUE(RunUntil([&] { return !Spot(0)->FrontActive; }, 5)) << "the front leaves the area at speed 10";
    Frames(2);
    EXPECT_EQ(SceneName(), "Level2");

    // Back into it, and slowing below 10 inside.
    DriveInto(0, 20, 9.9f);
    ASSERT_TRUE(RunUntil([&] { return SceneName() != "Level2"; }, 3));
    EXPECT_EQ(SceneName(), "LevelFail");
    ASSERT_TRUE(EngineController::instance.get());
    EXPECT_EQ(EngineController::instance->failTyepe, FailType::WrongStation);
    EXPECT_EQ(EngineController::instance->State, Gamestate::Active);
    EXPECT_EQ(EngineController::instance->StationsReached, 0);
}

TEST_F(StationStop, SpotsIgnoreAStopOnceTheLevelHasFailed) {
    OpenLevel(2);
    FinishOpening();
    gm()->State = Gamestate::LevelFailed;
    DriveInto(0);
    Run(0.5);
    Stand();
    Frames(2);
    EXPECT_EQ(gm()->StationsReached, 0);
    EXPECT_TRUE(Spot(0)->FrontActive);
    EXPECT_TRUE(Spot(0)->gameObject()->activeSelf());
}

TEST_F(StationStop, DoorHelpsOnlyDuringTheOpeningBoardingOfLevelOneUntilStored) {
    const struct {
        int level;
        int storedFlag;
        bool helpShown;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " DoorHelpPopUp " + std::to_string(c.storedFlag));
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetInt("DoorHelpPopUp", c.storedFlag);
        OpenLevel(c.level);
        ASSERT_TRUE(RunUntil([&] { return DoorButtonObject()->activeSelf(); }, 3));
        EXPECT_EQ(gm()->DoorHelp1->activeSelf(), c.helpShown);
    }

    // Level 1 again: with the flag cleared after the opening, the first stop still shows none.
    TearDown();
    SetUp();
    OpenLevel(1);
    FinishOpening();
    engine::PlayerPrefs::DeleteKey("DoorHelpPopUp");
    DriveInto(0);
    ASSERT_TRUE(RunUntil([&] { return gm()->StationsReached == 1; }, 2));
    Stand();
    ASSERT_TRUE(RunUntil([&] { return DoorButtonObject()->activeSelf(); }, 3));
    EXPECT_FALSE(gm()->DoorHelp1->activeSelf());
    EXPECT_FALSE(gm()->DoorHelp2->activeSelf());
}

TEST_F(StationStop, TheFuelPopUpsContinueButtonDisarmsTheSpot) {
    layout.stations = {{100, false, true}, {300}};
    OpenLevel(2);
    FinishOpening();
    DriveInto(0, 20, 20);
    ASSERT_TRUE(RunUntil([&] { return Spot(0)->FrontActive; }, 3));
    engine::GameObject* popUp = Find("FuelPopUp1");
    EXPECT_TRUE(popUp->activeSelf());

    // The back trigger's button only clears its own flag.
    auto triggers = Spot(0)->gameObject()->GetComponentsInChildren<ParkTriggers>(true);
    ASSERT_EQ(triggers.size(), 2u);
    Spot(0)->BackActive = true;
    triggers[1]->OnContinueBtnClicked();
    EXPECT_FALSE(Spot(0)->BackActive);
    EXPECT_TRUE(Spot(0)->FrontActive);
    EXPECT_TRUE(Spot(0)->gameObject()->activeSelf());

    triggers[0]->OnContinueBtnClicked();
    EXPECT_FALSE(Spot(0)->FrontActive);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_FALSE(Spot(0)->gameObject()->activeSelf());

    Roll(2);
    Run(1);
    Stand();
    Frames(2);
    EXPECT_EQ(gm()->StationsReached, 0);
    EXPECT_FALSE(gm()->inAction);
}

TEST_F(StationStop, ATrainMadeAfterTheStartCarriesNoWaitingPassengers) {
    OpenLevel(2);
    Run(1.1);
    ASSERT_TRUE(gm()->GameStarted);
    gm()->StartFromSavePoint();
    Frames(1);
    ASSERT_NE(Passengers().size(), 0u);
    for (Passenger* p : Passengers()) EXPECT_FALSE(p->Child->activeSelf());
}

}  // namespace
}  // namespace game::test
