// Routing of the primary pointer: the top widget alone takes a press, events bubble to the first
// parent that handles them, and enter/exit follow the finger.
#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

// A button at the centre of the screen and something that may cover it.
struct BlockCase {
    const char* name;
    std::function<void(GameObject* canvas, Button* button)> cover;
    int clicks;
};

class Blocking : public UiTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, OnlyTheTopWidgetUnderTheFingerIsClicked) {
    const BlockCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Button* button = MakeButton("Play", canvas, {0, 0}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    c.cover(canvas, button);
    Frames();
    Tap({640, 400});
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, Blocking,
    ::testing::Values(
        BlockCase{"Nothing", [](GameObject*, Button*) {}, 1},
        BlockCase{"LaterSiblingImage", [](GameObject* cv, Button*) { UiTest::MakeImage("Cover", cv, {0, 0}, {300, 300}); }, 0},
        BlockCase{"EarlierSiblingImage",
                  [](GameObject* cv, Button*) {
                      UiTest::MakeImage("Under", cv, {0, 0}, {300, 300})->transform()->SetSiblingIndex(0);
                  },
                  1},
        BlockCase{"CoverNotARaycastTarget",
                  [](GameObject* cv, Button*) { UiTest::MakeImage("Cover", cv, {0, 0}, {300, 300})->raycastTarget = false; }, 1},
        BlockCase{"InactiveCover",
                  [](GameObject* cv, Button*) { UiTest::MakeImage("Cover", cv, {0, 0}, {300, 300})->gameObject()->SetActive(false); },
                  1},
        BlockCase{"DisabledCoverImage",
                  [](GameObject* cv, Button*) { UiTest::MakeImage("Cover", cv, {0, 0}, {300, 300})->SetEnabled(false); }, 1},
        BlockCase{"CoverInAGroupThatLetsThePointerThrough",
                  [](GameObject* cv, Button*) {
                      Image* img = UiTest::MakeImage("Cover", cv, {0, 0}, {300, 300});
                      img->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  },
                  1},
        BlockCase{"CoverOnAHigherCanvas",
                  [](GameObject*, Button*) {
                      GameObject* top = UiTest::MakeCanvas("Top", 5);
                      UiTest::MakeImage("Cover", top, {0, 0}, {300, 300});
                  },
                  0},
        BlockCase{"LowerCanvasMadeLater",
                  [](GameObject*, Button*) {
                      GameObject* below = UiTest::MakeCanvas("Below", -5);
                      UiTest::MakeImage("Cover", below, {0, 0}, {300, 300});
                  },
                  1},
        BlockCase{"CoverOnADisabledCanvas",
                  [](GameObject*, Button*) {
                      GameObject* top = UiTest::MakeCanvas("Top", 5);
                      UiTest::MakeImage("Cover", top, {0, 0}, {300, 300});
                      top->GetComponent<Canvas>()->SetEnabled(false);
                  },
                  1},
        BlockCase{"OwnLabelBubblesToTheButton",
                  [](GameObject*, Button* b) {
                      GameObject* label = UiTest::MakeRect("Label", b->gameObject(), {0, 0}, {180, 80});
                      label->AddComponent<Text>()->text = "PLAY";
                  },
                  1},
        BlockCase{"ButtonMovedAway", [](GameObject*, Button* b) {
                      b->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
                  }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Blocking, HigherSortingOrderWinsWhateverTheCreationOrder) {
    GameObject* top = MakeCanvas("Top", 10);
    Button* upper = MakeButton("Upper", top, {0, 0}, {200, 100});
    GameObject* low = MakeCanvas("Low", 0);
    Button* lower = MakeButton("Lower", low, {0, 0}, {200, 100});
    int u = 0, l = 0;
    upper->onClick.AddListener([&] { ++u; });
    lower->onClick.AddListener([&] { ++l; });
    Tap({640, 400});
    EXPECT_EQ(u, 1);
    EXPECT_EQ(l, 0);

    // Raising the other canvas at run time reorders both drawing and hits.
    low->GetComponent<Canvas>()->sortingOrder = 20;
    Frames();
    Tap({640, 400});
    EXPECT_EQ(u, 1);
    EXPECT_EQ(l, 1);
}

TEST_F(Blocking, AClickNeedsPressAndReleaseOnTheSameWidget) {
    GameObject* canvas = MakeCanvas();
    Button* a = MakeButton("A", canvas, {-200, 0}, {100, 100});
    Button* b = MakeButton("B", canvas, {200, 0}, {100, 100});
    int ca = 0, cb = 0;
    a->onClick.AddListener([&] { ++ca; });
    b->onClick.AddListener([&] { ++cb; });
    Press({440, 400});
    Release({840, 400});
    Press({840, 400});
    MoveTo({1000, 700});
    Release({1000, 700});
    EXPECT_EQ(ca, 0);
    EXPECT_EQ(cb, 0);
    Tap({840, 400});
    EXPECT_EQ(cb, 1);
}

TEST_F(Blocking, PointerIsOverTheUIOnlyWhileAWidgetIsUnderThePress) {
    GameObject* canvas = MakeCanvas();
    MakeImage("Panel", canvas, {0, 0}, {200, 100});
    auto* world = GameObject::Create("Driver")->AddComponent<WorldPressCounter>();
    Frames();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Press({640, 400});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Release({640, 400});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "the frame of the release still counts";
    Frames();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Tap({100, 100});
    EXPECT_EQ(world->uiPresses, 1);
    EXPECT_EQ(world->worldPresses, 1);
}

TEST_F(Blocking, EnterAndExitFollowTheFingerThroughTheHierarchy) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {600, 200})->gameObject();
    GameObject* a = MakeImage("A", panel, {-150, 0}, {200, 150})->gameObject();
    GameObject* b = MakeImage("B", panel, {150, 0}, {200, 150})->gameObject();
    for (GameObject* go : {panel, a, b}) go->AddComponent<PointerLog>();
    Frames();

    Press({490, 400});  // on A
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A.Enter", "Panel.Enter", "A.Down"}));
    MoveTo({790, 400});  // on B: the panel is still under the finger
    std::vector<std::string> moved = TakeEvents();
    ASSERT_GE(moved.size(), 2u);
    EXPECT_EQ(moved[0], "A.Exit");
    EXPECT_EQ(moved[1], "B.Enter");
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "Panel.Exit"), 0);
    MoveTo({640, 700});  // off everything
    moved = TakeEvents();
    EXPECT_NE(std::find(moved.begin(), moved.end(), "B.Exit"), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), "Panel.Exit"), moved.end());
    Release({640, 700});
    std::vector<std::string> released = TakeEvents();
    EXPECT_EQ(released.front(), "A.Up") << "the up goes to the object that took the press";
    EXPECT_EQ(std::count(released.begin(), released.end(), "A.Click"), 0);
}

// While the finger stays down, each frame's layout decides what is under it: fields written
// between two frames count at the next one, for the widget itself and through its parent.
TEST_F(Blocking, AHeldFingerIsOverWhatTheLayoutNowPutsUnderIt) {
    struct Case {
        const char* name;
        void (*edit)(RectTransform& panel, RectTransform& a, RectTransform& b);
        const char* under;
    };
    const Case cases[] = {
        {"nothing written", [](RectTransform&, RectTransform&, RectTransform&) {}, "A"},
        {"A moved away", [](RectTransform&, RectTransform& a, RectTransform&) { a.anchoredPosition = {-150, 300}; }, "Panel"},
        {"B moved onto the finger (drawn above A)",
         [](RectTransform&, RectTransform&, RectTransform& b) { b.anchoredPosition = {-150, 0}; }, "B"},
        {"A made smaller", [](RectTransform&, RectTransform& a, RectTransform&) { a.sizeDelta = {10, 10}; }, "Panel"},
        {"A's pivot", [](RectTransform&, RectTransform& a, RectTransform&) { a.pivot = {1.5f, 0.5f}; }, "Panel"},
        {"the panel's pivot moves both", [](RectTransform& p, RectTransform&, RectTransform&) { p.pivot = {0, 0.5f}; },
         nullptr},
        {"the panel's pivot brings B", [](RectTransform& p, RectTransform&, RectTransform&) { p.pivot = {1, 0.5f}; },
         "B"},
        {"A stretched over a panel that grew",
         [](RectTransform& p, RectTransform& a, RectTransform&) {
             p.sizeDelta = {1000, 200};
             a.anchorMin = {0, 0};
             a.anchorMax = {0.4f, 1};
             a.sizeDelta = {0, 0};
             a.anchoredPosition = {0, 0};
         },
         "A"},
        {"the panel away", [](RectTransform& p, RectTransform&, RectTransform&) { p.anchoredPosition = {0, 390}; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas();
        GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {600, 200})->gameObject();
        GameObject* a = MakeImage("A", panel, {-150, 0}, {200, 150})->gameObject();
        GameObject* b = MakeImage("B", panel, {150, 0}, {200, 150})->gameObject();
        Frames();
        Press({420, 400});  // near A's left edge
        ASSERT_EQ(EventSystem::pointer().pointerEnter.get(), a);
        c.edit(*panel->GetComponent<RectTransform>(), *a->GetComponent<RectTransform>(),
               *b->GetComponent<RectTransform>());
        Frames();
        const GameObject* under = EventSystem::pointer().pointerEnter.get();
        EXPECT_EQ(under ? under->name : std::string("nothing"), std::string(c.under ? c.under : "nothing"));
        Release({420, 400});
        Destroy(canvas);
        Frames();
    }
}

TEST_F(Blocking, LiftingTheFingerLeavesEverythingItWasIn) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {0, 0}, {200, 150})->gameObject();
    a->AddComponent<PointerLog>();
    Frames();
    Tap({640, 400});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

TEST_F(Blocking, EventsBubbleToTheFirstParentThatTakesThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeImage("Outer", canvas, {0, 0}, {600, 400})->gameObject();
    GameObject* inner = MakeImage("Inner", outer, {0, 0}, {300, 200})->gameObject();
    MakeImage("Leaf", inner, {0, 0}, {100, 100});
    outer->AddComponent<PointerLog>();
    inner->AddComponent<PointerLog>();
    Frames();
    Tap({640, 400});
    std::vector<std::string> e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "Inner.Down"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "Inner.Click"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "Outer.Down"), 0);
    // Enter and exit reach every object of the chain.
    EXPECT_EQ(std::count(e.begin(), e.end(), "Outer.Enter"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "Inner.Enter"), 1);

    // A disabled handler does not take events: the next parent up does.
    inner->GetComponent<PointerLog>()->SetEnabled(false);
    Tap({640, 400});
    e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "Outer.Down"), 1);
}

TEST_F(Blocking, ADragBeginsOnlyPastTheThreshold) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {0, 0}, {400, 200})->gameObject();
    a->AddComponent<PointerLog>();
    Frames();
    Press({640, 400});
    MoveTo({645, 400});  // within the threshold
    std::vector<std::string> e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "A.BeginDrag"), 0);
    MoveTo({700, 400});
    e = TakeEvents();
    EXPECT_EQ(e, (std::vector<std::string>{"A.BeginDrag", "A.Drag"}));
    Release({700, 400});
    e = TakeEvents();
    // Lifted over the object that took both the press and the drag: still a click.
    EXPECT_EQ(e, (std::vector<std::string>{"A.Up", "A.Click", "A.EndDrag", "A.Exit"}));
}

TEST_F(Blocking, HandlersMaySwitchOffTheirOwnPanel) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {400, 400});
    Button* close = MakeButton("Close", panel, {0, 0}, {100, 100});
    close->onClick.AddListener([panel] { panel->SetActive(false); });
    Tap({640, 400});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(UI::Raycast({640, 400}), nullptr);
    Tap({640, 400});  // nothing left to hit, nothing breaks
}

}  // namespace
}  // namespace engine::uitest
