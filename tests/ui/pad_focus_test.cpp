// A game controller on the screens: the focus moves between the buttons a finger could press, A
// presses the focused one through the pointer path, B is the back key, and a claimed pad leaves
// the screens alone.
#include "engine/ui/canvas_group.h"
#include "engine/render/backend.h"
#include "engine/ui/pad_focus.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

// Drives the screens with an injected pad and checks which button holds the focus, whether its
// ring shows and which clicks arrive. SetUp lays out three buttons whose listeners write to the
// event log, so a test steers with padTap, reads focusName and empties the log with TakeEvents.
// Below is made last and so lies on top, which makes it the first to be focused in most of these
// tests. It also stands 50 to the right of Left, so that from Below a push up finds Left and a
// push right finds Right.
class PadFocusTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    Button* below = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        left = MakeButton("Left", canvas, {-300, 100}, {200, 100});
        right = MakeButton("Right", canvas, {300, 100}, {200, 100});
        below = MakeButton("Below", canvas, {-250, -200}, {200, 100});
        for (Button* b : {left, right, below}) {
            // The listener keeps its own copy of the name, since it runs long after this loop and
            // its variables are gone.
            const std::string name = b->gameObject()->name;
            b->onClick.AddListener([name] { Record(name + ".click"); });
        }
    }

    // A pad button pressed for one frame and let go, with a frame to let the press through.
    static void padTap(const char* button) {
        Input::InjectPadButton(button, true);
        Frames();
        Input::InjectPadButton(button, false);
        Frames(2);
    }
    static std::string focusName() {
        GameObject* f = PadFocus::focused();
        // An empty string stands for no focus, so a test can compare names without a null check.
        return f ? f->name : "";
    }
};

TEST_F(PadFocusTest, DirectionsMoveTheFocusToTheNearestButtonThatWay) {
    padTap("dpright");
    EXPECT_EQ(focusName(), "Below") << "the first push shows the focus on the button drawn on top";
    EXPECT_TRUE(PadFocus::visible());
    // The rows form one walk: each starts where the one before ended, and the ASSERT on "from"
    // stops the test at the first wrong step. The last two rows push from Right where no button
    // lies further right or up, so the focus must stay.
    const struct {
        const char* push;
        const char* from;
        const char* to;
    } moves[] = {{"dpright", "Below", "Right"}, {"dpleft", "Right", "Left"}, {"dpdown", "Left", "Below"},
                 {"dpright", "Below", "Right"}, {"dpright", "Right", "Right"}, {"dpup", "Right", "Right"}};
    for (const auto& m : moves) {
        ASSERT_EQ(focusName(), m.from);
        padTap(m.push);
        EXPECT_EQ(focusName(), m.to) << m.push << " from " << m.from;
    }
    EXPECT_TRUE(TakeEvents().empty()) << "moving presses nothing";
}

TEST_F(PadFocusTest, TheStickMovesTheFocusToo) {
    // The first push merely shows the focus, on Below; the second moves it up to Left, 50 across
    // and 300 above, rather than to Right, 550 across.
    padTap("dpup");
    padTap("dpup");
    ASSERT_EQ(focusName(), "Left");
    Input::InjectPadAxis("leftx", 0.9f);
    Frames();
    // The stick goes back to the middle before the next push, so each deflection counts as one
    // step.
    Input::InjectPadAxis("leftx", 0.0f);
    Frames();
    EXPECT_EQ(focusName(), "Right");
    Input::InjectPadAxis("lefty", 0.9f);  // pushed toward the player: down the screen
    Frames();
    Input::InjectPadAxis("lefty", 0.0f);
    Frames();
    EXPECT_EQ(focusName(), "Below");
}

TEST_F(PadFocusTest, APressesTheFocusedButtonAsAFingerWould) {
    padTap("dpdown");
    ASSERT_EQ(focusName(), "Below");
    // Empties the log, so that the comparison below sees nothing but what A causes.
    TakeEvents();
    padTap("a");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Below.click"}));
}

TEST_F(PadFocusTest, HiddenCoveredOrDisabledButtonsTakeNoFocus) {
    // Each button is ruled out in its own way: Right is inactive, Below is not interactable, and
    // Left (x 240 to 440, y 450 to 550) lies wholly under the cover (x 140 to 540, y 350 to 650).
    right->gameObject()->SetActive(false);
    below->interactable = false;
    GameObject* cover = MakeImage("Cover", canvas, {-300, 100}, {400, 300})->gameObject();  // over Left
    padTap("dpright");
    EXPECT_EQ(focusName(), "") << "nothing a finger could press";
    padTap("a");
    EXPECT_TRUE(TakeEvents().empty());
    cover->SetActive(false);
    padTap("dpright");
    EXPECT_EQ(focusName(), "Left");
}

TEST_F(PadFocusTest, BIsTheBackKey) {
    Input::InjectPadButton("b", true);
    Frames();
    Frames();  // the back key arrives on the next frame
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    Input::InjectPadButton("b", false);
    // The key follows the pad button a frame late, so the release gets two frames just as the
    // press did.
    Frames(2);
    EXPECT_FALSE(Input::GetKey("Escape"));
}

TEST_F(PadFocusTest, AClaimedPadLeavesTheScreensAlone) {
    padTap("dpright");
    padTap("dpright");
    ASSERT_EQ(focusName(), "Right");
    int claims = 0;
    // The claim is renewed from a hook on every frame, and the pad is free again once the hook is
    // gone. The hook writes to a local by reference, so it has to be removed before the test
    // returns.
    const int hook = World::Get().AddHook(FrameHook::Render, [&] {
        PadFocus::Claim();
        ++claims;
    });
    Frames();
    EXPECT_FALSE(PadFocus::visible()) << "no ring while the pad drives";
    padTap("dpleft");
    padTap("dpdown");
    padTap("a");
    padTap("b");
    EXPECT_EQ(focusName(), "") << "the focus is let go while the pad drives";
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    World::Get().RemoveHook(hook);
    // Shows that the hook did run, without which the checks above would prove nothing about
    // claiming.
    EXPECT_GT(claims, 0);
    Frames(2);
    // Right held the focus before the claim. Landing on Below shows that the old focus was dropped
    // and not merely hidden.
    EXPECT_EQ(focusName(), "Below") << "back on the screens the focus shows again, on what is on top";
    EXPECT_TRUE(PadFocus::visible());
}

// The ring drawn over every canvas: the overlay with the highest order draws a frame just outside
// the focused button, and nothing while the ring is hidden.
TEST_F(PadFocusTest, TheRingFramesTheFocusedButtonOnTop) {
    // Fills a draw list straight from the topmost overlay, without drawing a frame. With no
    // overlay registered the list stays empty, which reads the same as a hidden ring.
    auto ring = [] {
        DrawList2D list;
        int top = -1;
        const OverlaySource* source = nullptr;
        for (const auto& [id, o] : Graphics::overlays())
            if (o.order > top) top = o.order, source = &o;
        if (source) source->fill(list, 1280, 800);
        return list;
    };
    EXPECT_TRUE(ring().vertices.empty()) << "no ring before the pad is used";
    padTap("dpright");
    ASSERT_EQ(focusName(), "Below");
    const Box b = VertexBounds(ring());
    const UIRect r = below->GetComponent<RectTransform>()->screenRect();
    ASSERT_FALSE(b.empty);
    EXPECT_LT(b.min.x, r.x);
    EXPECT_LT(b.min.y, r.y);
    EXPECT_GT(b.max.x, r.x + r.width);
    EXPECT_GT(b.max.y, r.y + r.height);
    // Below is 200 wide, so the frame must be under 240 in all, about 20 to a side.
    EXPECT_LT(b.max.x - b.min.x, r.width + 40) << "close around the button";
    // This corner is clear of all three buttons, so the touch itself hides the ring, not a click.
    Tap({10, 10});
    EXPECT_TRUE(ring().vertices.empty()) << "a finger hides it";
}

TEST_F(PadFocusTest, AFingerHidesTheRingUntilThePadIsUsedAgain) {
    padTap("dpright");
    ASSERT_TRUE(PadFocus::visible());
    Tap({10, 10});
    EXPECT_FALSE(PadFocus::visible());
    padTap("dpup");
    EXPECT_TRUE(PadFocus::visible());
}

}  // namespace
}  // namespace engine::uitest
