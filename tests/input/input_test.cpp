// Input as the game reads it frame by frame, fed through the injection API.
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace engine {
namespace {

class InputFrames : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void frame() { Input::BeginFrame(); }
};

TEST_F(InputFrames, PressAndReleaseInjectedTogetherSpanTwoFrames) {
    Input::InjectPointer(0, true, {100, 200});
    Input::InjectPointer(0, false, {100, 200});
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, TouchPhasesFollowMovement) {
    struct Step {
        TouchPhase inject;
        glm::vec2 pos;
        TouchPhase seen;
        glm::vec2 delta;
    };
    const Step steps[] = {
        {TouchPhase::Began, {10, 10}, TouchPhase::Began, {0, 0}},
        {TouchPhase::Moved, {15, 12}, TouchPhase::Moved, {5, 2}},
        {TouchPhase::Stationary, {15, 12}, TouchPhase::Stationary, {0, 0}},
        {TouchPhase::Ended, {15, 12}, TouchPhase::Ended, {0, 0}},
    };
    for (const Step& s : steps) {
        Input::InjectTouch(3, s.inject, s.pos);
        frame();
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.seen);
        EXPECT_EQ(t.position, s.pos);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // Touches other than 0 are not the primary pointer.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFrames, TouchZeroDrivesThePrimaryPointerAndAHeldTouchIsStationary) {
    Input::InjectTouch(0, TouchPhase::Began, {50, 60});
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(0, TouchPhase::Moved, {70, 60});
    frame();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(70, 60));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(InputFrames, TwoFingersAreTwoTouches) {
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Input::InjectTouch(1, TouchPhase::Began, {2, 2});
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputFrames, KeyTapIsDownOneFrameAndUpTheNext) {
    Input::InjectKeyTap("Escape");
    frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_FALSE(Input::GetKeyDown("Tab"));
    frame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::HasPendingEvents());
}

TEST_F(InputFrames, SecondaryButtonIsItsOwnPointer) {
    Input::InjectPointer(1, true, {5, 5});
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(InputFrames, PadButtonsHaveOneEdgeAFrameAndAxesKeepTheirValue) {
    Input::InjectPadAxis("righttrigger", 0.8f);
    Input::InjectPadButton("a", true);
    Input::InjectPadButton("a", false);
    frame();
    EXPECT_TRUE(Input::GetPadButtonDown("a"));
    EXPECT_TRUE(Input::GetPadButton("a"));
    EXPECT_FLOAT_EQ(Input::GetPadAxis("righttrigger"), 0.8f);
    frame();
    EXPECT_FALSE(Input::GetPadButtonDown("a"));
    EXPECT_FALSE(Input::GetPadButton("a"));
    EXPECT_TRUE(Input::GetPadButtonUp("a")) << "a press and release together still span two frames";
    frame();
    EXPECT_FALSE(Input::GetPadButtonUp("a"));
    EXPECT_FLOAT_EQ(Input::GetPadAxis("righttrigger"), 0.8f) << "an axis stays where it was left";
}

TEST_F(InputFrames, PadAxesAreClampedToTheirRange) {
    const struct {
        const char* axis;
        float in, seen;
    } cases[] = {{"righttrigger", -0.5f, 0.0f}, {"lefttrigger", 1.5f, 1.0f}, {"leftx", -2.0f, -1.0f}, {"lefty", 0.3f, 0.3f}};
    for (const auto& c : cases) {
        Input::InjectPadAxis(c.axis, c.in);
        frame();
        EXPECT_FLOAT_EQ(Input::GetPadAxis(c.axis), c.seen) << c.axis << " " << c.in;
    }
    EXPECT_FLOAT_EQ(Input::GetPadAxis("rightx"), 0.0f) << "an axis never moved rests at 0";
}

TEST(PadNames, AreSdlGameControllerNames) {
    for (const char* b : {"a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"})
        EXPECT_TRUE(Input::IsPadButtonName(b)) << b;
    for (const char* a : {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"}) EXPECT_TRUE(Input::IsPadAxisName(a)) << a;
    EXPECT_FALSE(Input::IsPadButtonName("righttrigger"));
    EXPECT_FALSE(Input::IsPadAxisName("a"));
    EXPECT_FALSE(Input::IsPadButtonName("A")) << "names are SDL's lower-case ones";
}

}  // namespace
}  // namespace engine
