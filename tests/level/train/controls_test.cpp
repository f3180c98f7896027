// The driver's controls: the cab's 3D levers picked through the cab camera, and the on-screen
// throttle slider, points slider and widget marker.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/controls/accel_slider.h"
#include "game/level/controls/break3d.h"
#include "game/level/controls/check_mouse_over_ui.h"
#include "game/level/controls/turn_liver.h"
#include "game/level/controls/turn_slider.h"
#include "game/level/controls/v_slider_ram.h"
#include "engine/audio/audio_clip.h"
#include "train_scene.h"

namespace train_test {
namespace {

using engine::GameObject;
using engine::Input;

// The cab: the camera tagged "DriverCam" looking down +Z at the three 3D controls. The track and
// the train stand well aside, so the picking rays only meet the controls.
class CabTest : public TrainLevelTest {
protected:
    void OpenCab() {
        OpenLevel([&] {
            AddPlayerTrain(Straight("Line", {200, 0, 0}, {200, 0, 2000}), 20);
            GameObject* eye = GameObject::Create("Cab Camera");
            eye->tag = "DriverCam";
            GameObject* lever = Box("AccelLever", {0, 0, 10}, {1, 1, 1}, false);
            lever->transform()->SetLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
            eye->AddComponent<engine::Camera>();
            accel = lever->AddComponent<game::AccelLiver>();
            accel->min = 0;
            accel->max = 60;
            accel->speed = 1;
            GameObject* handle = Box("BrakeHandle", {3, 0, 10}, {1, 1, 1}, false);
            brakeAnim = handle->AddComponent<engine::Animator>();
            brake = handle->AddComponent<game::Break3D>();
            brake->Anim = brakeAnim;
            GameObject* points = Box("PointsLever", {-3, 0, 10}, {1, 1, 1}, false);
            turn = points->AddComponent<game::TurnLiver>();
        });
        cam = GameObject::FindWithTag("DriverCam")->GetComponent<engine::Camera>();
        rest = accel->transform()->localRotation();
    }
    glm::vec2 On(const game::AccelLiver* c) const { return screenOf(c->transform()->position()); }
    glm::vec2 On(const engine::Component* c) const { return screenOf(c->transform()->position()); }
    glm::vec2 screenOf(glm::vec3 p) const { return glm::vec2(cam->WorldToScreenPoint(p)); }

    static void Press(glm::vec2 p) {
        Input::InjectPointer(0, true, p);
        Frames(1);
    }
    static void MoveTo(glm::vec2 p) {
        Input::InjectPointerMove(p);
        Frames(1);
    }
    static void Release(glm::vec2 p) {
        Input::InjectPointer(0, false, p);
        Frames(1);
    }
    float leverAngleFromRest() const {
        const glm::quat d = glm::inverse(rest) * accel->transform()->localRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d.w))));
    }

    engine::Camera* cam = nullptr;
    game::AccelLiver* accel = nullptr;
    game::Break3D* brake = nullptr;
    engine::Animator* brakeAnim = nullptr;
    game::TurnLiver* turn = nullptr;
    glm::quat rest{1, 0, 0, 0};
};

TEST_F(CabTest, PushingTheLeverUpOpensTheThrottleAStepAFrameAndAccelFollowsAFrameLater) {
    OpenCab();
    const glm::vec2 at = On(accel);
    Press(at);
    EXPECT_TRUE(accel->dragging);
    EXPECT_TRUE(game::EngineController::mouseOverUI);
    MoveTo(at + glm::vec2(0, 0.03f * 800));
    ASSERT_TRUE(RunUntil([&] { return accel->rotationX >= 30; }, 120));
    EXPECT_EQ(accel->rotationX, 30.0f);
    // The finger back where it began holds the lever; Accel takes the angle reached.
    MoveTo(at);
    EXPECT_EQ(accel->rotationX, 30.0f);
    EXPECT_FLOAT_EQ(gm()->Controls.throttle(), 0.5f);
    EXPECT_FLOAT_EQ(accel->AccelValue(), 0.5f);
    Frames(60);
    EXPECT_NEAR(leverAngleFromRest(), 30.0f, 0.5f) << "the lever turns to its angle";
    Release(at);
    EXPECT_FALSE(accel->dragging);
    EXPECT_FALSE(game::EngineController::mouseOverUI);
    EXPECT_FLOAT_EQ(gm()->Controls.throttle(), 0.5f) << "the throttle stays where the lever was left";
}

struct LeverMove {
    float startAccel;  // the lever is put there first, as entering the cab view does
    float travel;      // finger travel in screen heights
    int change;        // sign of the change of the lever angle
};

class LeverTravelTest : public CabTest, public ::testing::WithParamInterface<LeverMove> {};

TEST_P(LeverTravelTest, OnlyTravelBeyondTwoPercentMovesTheLever) {
    const LeverMove m = GetParam();
    OpenCab();
    gm()->Controls.SetThrottle(m.startAccel);
    accel->gameObject()->SendMessage("RepositionLiver");
    const float start = accel->rotationX;
    const glm::vec2 at = On(accel);
    Press(at);
    MoveTo(at + glm::vec2(0, m.travel * 800));
    Frames(10);
    const float moved = accel->rotationX - start;
    if (m.change == 0) {
        EXPECT_EQ(moved, 0.0f);
    } else if (m.change > 0) {
        EXPECT_GT(moved, 5.0f);
    } else {
        EXPECT_LT(moved, -5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Travel, LeverTravelTest,
                         ::testing::Values(LeverMove{0.5f, 0.01f, 0}, LeverMove{0.5f, -0.01f, 0},
                                           LeverMove{0.5f, 0.019f, 0}, LeverMove{0.5f, 0.03f, +1},
                                           LeverMove{0.5f, -0.03f, -1}, LeverMove{0.0f, -0.03f, 0}));

TEST_F(CabTest, RepositionPutsTheLeverAtTheThrottleAtOnce) {
    OpenCab();
    game::AccelLiver::enabled = false;
    gm()->Controls.SetThrottle(0.25f);
    gm()->TrainOnTrack->BroadcastMessage("RepositionLiver");
    accel->gameObject()->BroadcastMessage("RepositionLiver");
    EXPECT_FLOAT_EQ(accel->rotationX, 15.0f);
    EXPECT_FLOAT_EQ(accel->AccelValue(), 0.25f);
    EXPECT_TRUE(game::AccelLiver::enabled);
    EXPECT_NEAR(leverAngleFromRest(), 15.0f, 0.01f);
    EXPECT_TRUE(Logged("Reposition 15"));
}

TEST_F(CabTest, ADisabledLeverIgnoresTheFinger) {
    OpenCab();
    game::AccelLiver::enabled = false;
    gm()->Controls.SetThrottle(0.3f);
    Press(On(accel));
    EXPECT_FALSE(accel->dragging);
    EXPECT_FALSE(game::EngineController::mouseOverUI);
    EXPECT_FLOAT_EQ(gm()->Controls.throttle(), 0.3f);
}

TEST_F(CabTest, PickingTheLeverWhileBrakingReleasesTheBrake) {
    OpenCab();
    gm()->Controls.brake = true;
    Press(On(accel));
    EXPECT_FALSE(gm()->Controls.brake);
    EXPECT_TRUE(accel->dragging);
    EXPECT_TRUE(Logged("Breking On"));
}

TEST_F(CabTest, HoldingTheBrakeHandleKeepsTheThrottleShutAndTheLeverReturnsToRest) {
    OpenCab();
    gm()->Controls.SetThrottle(0.5f);
    accel->RepositionLiver();
    ASSERT_NEAR(leverAngleFromRest(), 30.0f, 0.01f);

    Press(On(brake));
    EXPECT_TRUE(gm()->Controls.brake);
    EXPECT_EQ(gm()->Controls.throttle(), 0.0f);
    EXPECT_TRUE(brakeAnim->GetBool("Breaking"));
    EXPECT_TRUE(game::EngineController::mouseOverUI);
    EXPECT_TRUE(Logged("Break"));
    Frames(120);
    EXPECT_EQ(gm()->Controls.throttle(), 0.0f);
    EXPECT_EQ(accel->rotationX, 0.0f);
    EXPECT_LT(leverAngleFromRest(), 0.5f);

    // Lifting the finger anywhere ends the brake.
    Release({5, 5});
    EXPECT_FALSE(gm()->Controls.brake);
    EXPECT_FALSE(brakeAnim->GetBool("Breaking"));
    EXPECT_FALSE(game::EngineController::mouseOverUI);
}

TEST_F(CabTest, AnyReleaseEndsABrakeSetElsewhere) {
    OpenCab();
    gm()->Controls.brake = true;  // as the brake button or a stop sets it
    Press({5, 5});
    EXPECT_TRUE(gm()->Controls.brake) << "a press off the handle changes nothing";
    Release({5, 5});
    EXPECT_FALSE(gm()->Controls.brake);
}

TEST_F(CabTest, AtTimeScaleZeroTheLeverStaysWhereItIs) {
    OpenCab();
    const glm::vec2 at = On(accel);
    Press(at);
    MoveTo(at + glm::vec2(0, 0.05f * 800));
    Frames(10);
    const glm::quat before = accel->transform()->localRotation();
    engine::Time::SetTimeScale(0);
    Frames(20);
    glm::quat after = accel->transform()->localRotation();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(after[i]));
    EXPECT_EQ(after, before) << "dragging";

    Release(at);
    gm()->Controls.brake = true;
    Frames(20);
    after = accel->transform()->localRotation();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(after[i]));
    EXPECT_EQ(after, before) << "returning to rest";

    engine::Time::SetTimeScale(1);
    Frames(5);
    EXPECT_LT(leverAngleFromRest(), glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs((glm::inverse(rest) * before).w)))))
        << "time running again, the lever heads for rest";
}

struct PointsThrow {
    float travel;  // screen widths
    bool left;
    bool right;
    float leverZ;
    const char* logged;
};

class PointsLeverTest : public CabTest, public ::testing::WithParamInterface<PointsThrow> {};

TEST_P(PointsLeverTest, DraggingSidewaysThrowsThePointsAndTheLeverKeepsItsSide) {
    const PointsThrow p = GetParam();
    OpenCab();
    const glm::vec2 at = On(turn);
    Press(at);
    EXPECT_TRUE(turn->dragging);
    MoveTo(at + glm::vec2(p.travel * 1280, 0));
    Release(at + glm::vec2(p.travel * 1280, 0));
    Frames(3);
    EXPECT_EQ(gm()->Controls.left(), p.left);
    EXPECT_EQ(gm()->Controls.right(), p.right);
    EXPECT_NEAR(turn->transform()->localEulerAngles().z, p.leverZ < 0 ? 360 + p.leverZ : p.leverZ, 0.01f);
    if (*p.logged) {
        EXPECT_TRUE(Logged(p.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(Throws, PointsLeverTest,
                         ::testing::Values(PointsThrow{0.02f, false, true, -40, "right"},
                                           PointsThrow{-0.02f, true, false, 40, "Left"},
                                           PointsThrow{0.005f, false, false, 0, ""}));

TEST_F(CabTest, ResetTurnLiverCentresTheLeverAndThePoints) {
    OpenCab();
    gm()->turnLeft(true);
    turn->transform()->SetLocalEulerAngles({0, 0, 40});
    gm()->TrainOnTrack->BroadcastMessage("ResetTurnLiver");
    turn->gameObject()->SendMessage("ResetTurnLiver");
    EXPECT_FALSE(gm()->Controls.left());
    EXPECT_FALSE(gm()->Controls.right());
    EXPECT_NEAR(turn->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_TRUE(Logged("ResetTurnLiver"));
}

enum class CabControl { Throttle, Brake, Points };

struct HelpCase {
    CabControl control;
    int level;
    bool canShowHelp;
    bool hidden;  // the arrow is gone after the control was used
};

class CabHelpTest : public CabTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(CabHelpTest, UsingAControlHidesItsArrowOnTheLevelThatTeachesIt) {
    const HelpCase c = GetParam();
    GameObject* arrow = nullptr;
    OpenLevel(
        [&] {
            AddPlayerTrain(Straight("Line", {200, 0, 0}, {200, 0, 2000}), 20);
            train.scon->CanShowHelp = c.canShowHelp;
            arrow = GameObject::Create("Arrow", train.root->transform());
            if (c.control == CabControl::Throttle) train.scon->AccelHelp = arrow;
            if (c.control == CabControl::Brake) train.scon->BreakHelp = arrow;
            if (c.control == CabControl::Points) train.scon->TurnHelp = arrow;
            GameObject* eye = GameObject::Create("Cab Camera");
            eye->tag = "DriverCam";
            eye->AddComponent<engine::Camera>();
            GameObject* lever = Box("AccelLever", {0, 0, 10}, {1, 1, 1}, false);
            accel = lever->AddComponent<game::AccelLiver>();
            accel->max = 60;
            brake = Box("BrakeHandle", {3, 0, 10}, {1, 1, 1}, false)->AddComponent<game::Break3D>();
            turn = Box("PointsLever", {-3, 0, 10}, {1, 1, 1}, false)->AddComponent<game::TurnLiver>();
        },
        c.level);
    cam = GameObject::FindWithTag("DriverCam")->GetComponent<engine::Camera>();
    arrow->SetActive(true);
    const glm::vec2 at = c.control == CabControl::Throttle ? On(accel)
                         : c.control == CabControl::Brake  ? On(brake)
                                                           : On(turn);
    Press(at);
    MoveTo(at + (c.control == CabControl::Points ? glm::vec2(40, 0) : glm::vec2(0, 40)));
    Release(at);
    EXPECT_EQ(arrow->activeSelf(), !c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, CabHelpTest,
    ::testing::Values(HelpCase{CabControl::Throttle, 1, true, true}, HelpCase{CabControl::Throttle, 2, true, false},
                      HelpCase{CabControl::Throttle, 1, false, false}, HelpCase{CabControl::Brake, 1, true, true},
                      HelpCase{CabControl::Brake, 4, true, true}, HelpCase{CabControl::Brake, 1, false, false},
                      HelpCase{CabControl::Points, 2, true, true}, HelpCase{CabControl::Points, 1, true, false},
                      HelpCase{CabControl::Points, 2, false, false}));

// The on-screen controls on an overlay canvas: the throttle slider, the points slider in the
// left half of the screen, and a widget marked for the touch cameras.
class ScreenControlsTest : public TrainLevelTest {
protected:
    void OpenPanel(int level = 3) {
        OpenLevel(
            [&] {
                AddPlayerTrain(Straight("Line", {0, 0, 0}, {0, 0, 3000}), 20);
                GameObject* canvas = GameObject::Create("Canvas");
                canvas->AddComponent<engine::Canvas>();
                canvas->AddComponent<engine::RectTransform>();

                GameObject* s = Rect("AccelSlider", canvas, {1100, 400}, {60, 300});
                throttle = s->AddComponent<engine::Slider>();
                throttle->direction = engine::SliderDirection::BottomToTop;
                s->AddComponent<game::AccelSlider>();
                building()->AccelSlider = throttle;

                GameObject* points = Rect("TurnSlider", canvas, {250, 150}, {300, 60});
                points->AddComponent<engine::Image>();
                thumb = Rect("Thumb", canvas, {250, 150}, {60, 60});
                slider = points->AddComponent<game::TurnSlider>();
                slider->Thumb = thumb;

                GameObject* marked = Rect("HornButton", canvas, {640, 100}, {100, 100});
                marked->AddComponent<engine::Image>();
                marked->AddComponent<engine::Button>();
                marked->AddComponent<game::CheckMouseOverUI>();

                building()->TurnHelp = GameObject::Create("TurnHelp");
            },
            level);
    }
    // A rectangle on the canvas centred at `center` (screen pixels: the canvas is at its
    // reference size).
    static GameObject* Rect(const std::string& name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return go;
    }
    static void Press(glm::vec2 p) {
        Input::InjectPointer(0, true, p);
        Frames(1);
    }
    static void MoveTo(glm::vec2 p) {
        Input::InjectPointerMove(p);
        Frames(1);
    }
    static void Release(glm::vec2 p) {
        Input::InjectPointer(0, false, p);
        Frames(1);
    }
    float thumbX() const { return thumb->transform()->position().x; }

    engine::Slider* throttle = nullptr;
    game::TurnSlider* slider = nullptr;
    GameObject* thumb = nullptr;
};

TEST_F(ScreenControlsTest, TheThrottleSliderDrivesTheWheels) {
    OpenPanel();
    throttle->SetValue(0.7f);
    Frames(2);
    EXPECT_FLOAT_EQ(gm()->Controls.throttle(), 0.7f);
    EXPECT_FLOAT_EQ(throttle->GetComponent<game::AccelSlider>()->throttle(), 0.7f);
    for (auto* w : train.wheels) EXPECT_FLOAT_EQ(w->TrainSpeed, 0.7f * 80);
    Frames(60);
    EXPECT_GT(train.scon->CurSpeed, 1.0f);
}

// One throttle: whatever set it last (the cab lever, a key, a stop, the brake), the slider shows
// it, and moving the slider then goes on from there.
TEST_F(ScreenControlsTest, TheSliderShowsTheThrottleWhicheverControlSetIt) {
    OpenPanel();
    throttle->SetValue(0.75f);
    Frames(1);
    gm()->Controls.SetThrottle(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(throttle->value, 0.3f);
    gm()->HaltBreak();
    Frames(1);
    EXPECT_FLOAT_EQ(throttle->value, 0.0f) << "the brake took the throttle off, and the slider says so";
    gm()->ReleaseBreak();
    throttle->SetValue(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(gm()->Controls.throttle(), 0.5f);
}

// The brake button brakes at any throttle, coasting too, until it is let go.
TEST_F(ScreenControlsTest, TheBrakeButtonBrakesAtAnyThrottleUntilLetGo) {
    OpenPanel();
    for (float start : {0.0f, 0.05f, 0.1f, 0.6f}) {
        throttle->SetValue(start);
        Frames(1);
        gm()->HaltBreak();
        Frames(30);
        EXPECT_TRUE(gm()->Controls.brake) << "from throttle " << start;
        EXPECT_EQ(gm()->Controls.throttle(), 0.0f);
        gm()->ReleaseBreak();
        Frames(1);
        EXPECT_FALSE(gm()->Controls.brake);
    }
}

// The points control on the HUD shows the side the points are set to, whichever control set it.
TEST_F(ScreenControlsTest, ThePointsMarkerShowsTheSideTheCabLeverKeeps) {
    OpenPanel();
    gm()->turnLeft(true);
    Frames(120);
    EXPECT_NEAR(thumbX(), 100, 0.5f);
    gm()->turnLeft(false);
    Frames(120);
    EXPECT_NEAR(thumbX(), 400, 0.5f);
    gm()->resetTurns();
    Frames(120);
    EXPECT_NEAR(thumbX(), 250, 0.5f);
}

TEST_F(ScreenControlsTest, ThePointsSliderMeasuresItsRectangleOnTheScreen) {
    OpenPanel();
    // y measured from the top of the screen.
    EXPECT_NEAR(slider->MyRect.x, 100, 0.5f);
    EXPECT_NEAR(slider->MyRect.y, 800 - 180, 0.5f);
    EXPECT_NEAR(slider->MyRect.z, 300, 0.5f);
    EXPECT_NEAR(slider->MyRect.w, 60, 0.5f);
    EXPECT_NEAR(slider->initPos.x, 250, 0.5f);
}

struct SlideCase {
    float dx;  // pixels
    bool left;
    bool right;
};

class PointsSliderTest : public ScreenControlsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(PointsSliderTest, TheSideHoldsOnlyWhileTheFingerIsOnTheSlider) {
    const SlideCase c = GetParam();
    OpenPanel();
    const glm::vec2 at{250, 150};
    Press(at);
    EXPECT_TRUE(slider->Dragging);
    EXPECT_TRUE(game::EngineController::mouseOverUI);
    EXPECT_TRUE(Logged("Down"));
    MoveTo(at + glm::vec2(c.dx, 0));
    Frames(1);
    EXPECT_NEAR(thumbX(), std::clamp(250 + c.dx, 100.0f, 400.0f), 0.01f) << "the thumb follows the finger";
    EXPECT_EQ(gm()->Controls.left(), c.left);
    EXPECT_EQ(gm()->Controls.right(), c.right);

    Release(at + glm::vec2(c.dx, 0));
    EXPECT_FALSE(slider->Dragging);
    EXPECT_FALSE(gm()->Controls.left());
    EXPECT_FALSE(gm()->Controls.right());
    EXPECT_FALSE(game::EngineController::mouseOverUI);
    EXPECT_TRUE(Logged("Up"));
    Frames(120);
    EXPECT_NEAR(thumbX(), 250, 0.5f) << "the thumb slides home";
}

INSTANTIATE_TEST_SUITE_P(Slides, PointsSliderTest,
                         ::testing::Values(SlideCase{5, false, false}, SlideCase{-5, false, false},
                                           SlideCase{6, false, true}, SlideCase{-6, true, false},
                                           SlideCase{80, false, true}, SlideCase{-300, true, false}));

TEST_F(ScreenControlsTest, ATouchInTheRightHalfNeverMovesThePointsSlider) {
    OpenPanel();
    Press({250, 150});
    Input::InjectTouch(1, engine::TouchPhase::Began, {700, 150});
    Frames(1);
    Input::InjectTouch(1, engine::TouchPhase::Moved, {900, 150});
    Frames(3);
    EXPECT_NEAR(thumbX(), 250, 0.01f);
    EXPECT_FALSE(gm()->Controls.left());
    EXPECT_FALSE(gm()->Controls.right());
}

TEST_F(ScreenControlsTest, OnLevel2PressingThePointsSliderEndsTheFrozenPointsHelp) {
    OpenPanel(2);
    gm()->TurnHelp->SetActive(true);
    engine::Time::SetTimeScale(0);
    Press({250, 150});
    EXPECT_FALSE(gm()->TurnHelp->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenControlsTest, AMarkedWidgetHoldsTheTouchForTheControls) {
    OpenPanel();
    Press({640, 100});
    EXPECT_TRUE(game::EngineController::mouseOverUI);
    EXPECT_TRUE(Logged("UiEnter"));
    Release({640, 100});
    EXPECT_FALSE(game::EngineController::mouseOverUI);
    EXPECT_TRUE(Logged("UiUp"));
    EXPECT_TRUE(Logged("UiExit"));
}


// The older picture slider on a canvas drawn one unit per screen pixel.
class PictureSliderTest : public ScreenControlsTest {
protected:
    void OpenPictureSlider() {
        engine::AudioClip::Register(engine::AudioClip::Create("BRAKE", 1, 8000, std::vector<float>(800, 0.2f)));
        OpenLevel([&] {
            AddPlayerTrain(Straight("Line", {0, 0, 0}, {0, 0, 3000}), 20);
            GameObject* canvas = GameObject::Create("PixelCanvas");
            auto* c = canvas->AddComponent<engine::Canvas>();
            c->scaleWithScreenSize = false;
            canvas->AddComponent<engine::RectTransform>();
            ram = canvas->AddComponent<game::vSliderRam>();
            ram->SliderBG = Rect("SliderBG", canvas, {100, 300}, {10, 10})->GetComponent<engine::RectTransform>();
            ram->ZoomSliderTempBg = Rect("TouchArea", canvas, {100, 300}, {10, 10})->GetComponent<engine::RectTransform>();
            ram->SliderThumb = Rect("SliderThumb", canvas, {100, 300}, {10, 10})->GetComponent<engine::RectTransform>();
            ram->BrakeBtn = Rect("BrakeBtn", canvas, {100, 60}, {10, 10})->GetComponent<engine::RectTransform>();
            ram->minLimit = 0;
            ram->maxLimit = 100;
        });
    }
    game::vSliderRam* ram = nullptr;
};

TEST_F(PictureSliderTest, ThePicturesAreSizedForTheScreenAndTheThumbMapsToTheOutput) {
    OpenPictureSlider();
    EXPECT_NEAR(ram->SliderBG->screenRect().width, 102, 0.01f);
    EXPECT_NEAR(ram->SliderBG->screenRect().height, 358, 0.01f);
    EXPECT_NEAR(ram->SliderThumb->screenRect().width, 140, 0.01f);
    EXPECT_NEAR(ram->BrakeBtn->screenRect().height, 88, 0.01f);
    EXPECT_NEAR(ram->minY, 121.0f / 800, 1e-4f);
    EXPECT_NEAR(ram->maxY, (479.0f - 88) / 800, 1e-4f);
    EXPECT_EQ(ram->outputValue, 0.0f);

    Press({100, 165});
    EXPECT_TRUE(ram->canMove);
    MoveTo({100, 700});
    Frames(1);
    EXPECT_NEAR(ram->outputValue, 100, 1e-3f);
    EXPECT_EQ(ram->TrainSpeedValue, 100);
    Release({100, 700});
    EXPECT_FALSE(ram->canMove);
    EXPECT_NEAR(ram->outputValue, 100, 1e-3f) << "the thumb stays where it was left";

    // Holding the brake picture slides the thumb down and plays the brake once per 6 s.
    Press({100, 60});
    EXPECT_TRUE(ram->isBraking);
    EXPECT_FALSE(ram->CanBrakeSound);
    EXPECT_NE(GameObject::Find(engine::AudioSource::kTemporaryObjectName), nullptr);
    Frames(180);
    EXPECT_LT(ram->outputValue, 1.0f);
    Release({100, 60});
    EXPECT_FALSE(ram->isBraking);
    Frames(int(3.5 / kDt));
    EXPECT_TRUE(ram->CanBrakeSound);
}

}  // namespace
}  // namespace train_test
