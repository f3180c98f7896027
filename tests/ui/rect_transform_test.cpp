// Anchored rectangles on screens of several sizes, world corners, and the two-way link between
// a UI object's RectTransform and its Transform.
#include "engine/core/transform.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

void ExpectRect(const UIRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct LayoutCase {
    const char* name;
    int screenW, screenH;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    float x, y, w, h;  // expected screen rectangle
};

class AnchoredLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchoredLayout, ScreenRectangleFollowsAnchorsAndScale) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("W", canvas, c.pos, c.size);
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    Frames();
    ExpectRect(rt->screenRect(), c.x, c.y, c.w, c.h);
}

// 1920 × 1080 scales by sqrt(1.5 × 1.35) = 1.42302 (width and height matched half and half).
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchoredLayout,
    ::testing::Values(
        LayoutCase{"Centred", 1280, 800, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, 540, 350, 200, 100},
        LayoutCase{"LowerLeft", 1280, 800, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 10, 20, 100, 50},
        LayoutCase{"UpperRight", 1280, 800, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, 1170, 740, 100, 50},
        LayoutCase{"StretchedWithMargins", 1280, 800, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, 20, 10, 1240, 780},
        LayoutCase{"BottomStrip", 1280, 800, {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {-100, 60}, 50, 5, 1180, 60},
        LayoutCase{"TopLeftPivot", 1280, 800, {.5f, .5f}, {.5f, .5f}, {0, 1}, {10, -10}, {100, 40}, 650, 350, 100, 40},
        LayoutCase{"LowerLeftAt1920x1200", 1920, 1200, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 15, 30, 150, 75},
        LayoutCase{"UpperRightAt1920x1200", 1920, 1200, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, 1755, 1110, 150, 75},
        LayoutCase{"CentredAt1920x1080", 1920, 1080, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, 817.6975f,
                   468.8488f, 284.6050f, 142.3025f},
        LayoutCase{"UpperRightAt1920x1080", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, 1763.4673f,
                   994.6185f, 142.3025f, 71.1512f},
        LayoutCase{"StretchedAt1920x1080", 1920, 1080, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, 28.4605f, 14.2302f,
                   1863.0790f, 1051.5395f}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    int w, h;
    float match;
    bool scaleWithScreen;
    float expected;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightRatios) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    canvas->scaleWithScreenSize = c.scaleWithScreen;
    canvas->scaleFactor = 2;
    EXPECT_NEAR(canvas->scale(), c.expected, 1e-4f);
    EXPECT_NEAR(canvas->size().x * c.expected, float(c.w), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Matches, CanvasScale,
                         ::testing::Values(ScaleCase{"Reference", 1280, 800, 0.5f, true, 1.0f},
                                           ScaleCase{"MatchWidth", 1920, 1080, 0.0f, true, 1.5f},
                                           ScaleCase{"MatchHeight", 1920, 1080, 1.0f, true, 1.35f},
                                           ScaleCase{"Balanced", 1920, 1080, 0.5f, true, 1.4230249f},
                                           ScaleCase{"Tablet", 1024, 768, 0.5f, true, 0.8763561f},
                                           ScaleCase{"ConstantPixelSize", 1920, 1080, 0.5f, false, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnchoredLayout, NestedRectanglesAnchorToTheirParent) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200}, {0, 0}, {0, 0});
    GameObject* child = MakeRect("Child", panel, {0, 0}, {-20, -20}, {0.5f, 0.5f});
    auto* crt = child->GetComponent<RectTransform>();
    crt->anchorMin = {0.5f, 0};
    crt->anchorMax = {1, 1};
    ExpectRect(crt->screenRect(), 210, 10, 180, 180);
}

TEST_F(AnchoredLayout, WorldCornersRunClockwiseFromTheLowerLeftInScreenPixels) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("W", canvas, {100, 50}, {200, 100}, {0, 0}, {0, 0});
    auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(glm::vec2(c[0]), glm::vec2(100, 50));
    EXPECT_EQ(glm::vec2(c[1]), glm::vec2(100, 150));
    EXPECT_EQ(glm::vec2(c[2]), glm::vec2(300, 150));
    EXPECT_EQ(glm::vec2(c[3]), glm::vec2(300, 50));

    // At twice the reference size the same rectangle covers twice the pixels.
    Screen::SetSize(2560, 1600);
    c = go->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(glm::vec2(c[0]), glm::vec2(200, 100));
    EXPECT_EQ(glm::vec2(c[2]), glm::vec2(600, 300));
}

TEST_F(AnchoredLayout, WorldCornersTurnAndScaleWithTheTransform) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("W", canvas, {0, 0}, {200, 100});
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    // A quarter turn anticlockwise about the centre (640, 400): the lower left goes to the lower right.
    EXPECT_NEAR(c[0].x, 690, 1e-3f);
    EXPECT_NEAR(c[0].y, 300, 1e-3f);
    EXPECT_TRUE(go->GetComponent<RectTransform>()->ContainsScreenPoint({640, 490}));
    EXPECT_FALSE(go->GetComponent<RectTransform>()->ContainsScreenPoint({730, 400}));

    go->transform()->SetLocalEulerAngles({0, 0, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(go->GetComponent<RectTransform>()->screenRect(), 440, 300, 400, 200);
    EXPECT_EQ(go->GetComponent<RectTransform>()->rect().width, 200);
}

TEST_F(AnchoredLayout, MovingTheTransformMovesTheRectangleAndItsAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("W", canvas, {0, 0}, {100, 100}, {1, 1}, {1, 1});
    auto* rt = go->GetComponent<RectTransform>();
    ExpectRect(rt->screenRect(), 1180, 700, 100, 100);

    // A tween or game code moves the object in world space (screen pixels on an overlay canvas).
    go->transform()->SetPosition({1000, 500, 0});
    Frames();
    ExpectRect(rt->screenRect(), 900, 400, 100, 100);
    EXPECT_NEAR(rt->anchoredPosition.x, -280, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -300, 1e-3f);

    // Writing anchoredPosition moves the Transform back.
    rt->anchoredPosition = {-10, -10};
    Frames();
    EXPECT_NEAR(go->transform()->position().x, 1270, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, 790, 1e-3f);

    // A new screen size keeps the offset from the corner it is anchored to.
    Screen::SetSize(1600, 800);
    Frames();
    auto* canvasC = canvas->GetComponent<Canvas>();
    float s = canvasC->scale();
    ExpectRect(rt->screenRect(), 1600 - 110 * s, 800 - 110 * s, 100 * s, 100 * s);
}

TEST_F(AnchoredLayout, ReparentingKeepsTheRectangleWhereItWas) {
    GameObject* canvas = MakeCanvas();
    GameObject* left = MakeRect("Left", canvas, {100, 100}, {300, 300}, {0, 0}, {0, 0});
    GameObject* right = MakeRect("Right", canvas, {-100, -100}, {300, 300}, {1, 1}, {1, 1});
    GameObject* item = MakeRect("Item", left, {0, 0}, {50, 50});
    Frames();
    UIRect before = item->GetComponent<RectTransform>()->screenRect();
    item->transform()->SetParent(right->transform(), true);
    Frames();
    ExpectRect(item->GetComponent<RectTransform>()->screenRect(), before.x, before.y, before.width, before.height);
}

TEST_F(AnchoredLayout, SizeWithCurrentAnchorsAccountsForStretching) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("W", canvas, {0, 0}, {0, 0});
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = {0.25f, 0.5f};
    rt->anchorMax = {0.75f, 0.5f};
    rt->SetSizeWithCurrentAnchors(0, 500);
    rt->SetSizeWithCurrentAnchors(1, 80);
    EXPECT_NEAR(rt->rect().width, 500, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 80, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta.x, -140, 1e-3f);
}

// The layout pass hands rectangles down the tree; asking one object at a time works them out up
// the tree. Both must place every object at the same spot, to the bit: stretched and pivoted
// parents, a plain object (no rectangle) in between, deep chains, on two screen sizes.
TEST_F(AnchoredLayout, LayoutPassPlacesEveryObjectAsItsOwnSyncWould) {
    struct Node {
        int parent;  // index in the table, -1: the canvas
        bool plain;  // no RectTransform
        glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    };
    const Node nodes[] = {
        {-1, false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -30}},
        {0, false, {0.1f, 0.2f}, {0.7f, 0.9f}, {0.3f, 0.8f}, {13.5f, -7.25f}, {11, 3}},
        {1, false, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 20}},
        {1, true, {}, {}, {}, {}, {}},
        {3, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3, 4}, {10, 10}},
        {2, false, {0, 0}, {1, 1}, {0.25f, 0.75f}, {1.1f, 2.2f}, {-3.3f, 0.7f}},
        {5, false, {0.33f, 0.66f}, {0.5f, 0.66f}, {0, 1}, {-0.1f, 0.3f}, {7, 9}},
    };
    auto build = [&](std::vector<GameObject*>& out) {
        GameObject* canvas = MakeCanvas("Root");
        for (const Node& n : nodes) {
            GameObject* parent = n.parent < 0 ? canvas : out[size_t(n.parent)];
            if (n.plain) {
                out.push_back(GameObject::Create("Plain", parent->transform()));
                out.back()->transform()->SetLocalPosition({2, 1, 0});
                continue;
            }
            GameObject* go = MakeRect("N", parent, n.pos, n.size);
            auto* rt = go->GetComponent<RectTransform>();
            rt->anchorMin = n.anchorMin;
            rt->anchorMax = n.anchorMax;
            rt->pivot = n.pivot;
            out.push_back(go);
        }
        return canvas;
    };
    for (glm::ivec2 screen : {glm::ivec2(1280, 800), glm::ivec2(733, 1201)}) {
        SCOPED_TRACE(screen.x);
        Screen::SetSize(screen.x, screen.y);
        std::vector<GameObject*> passed, single;
        GameObject* a = build(passed);
        UI::UpdateLayout();
        std::vector<glm::vec3> byPass;
        for (GameObject* go : passed) byPass.push_back(go->transform()->position());
        Destroy(a);
        Frames();
        GameObject* b = build(single);
        UI::SetLayoutEachFrame(false);
        for (size_t i = single.size(); i-- > 0;)
            if (auto* rt = single[i]->GetComponent<RectTransform>()) rt->Sync();
        UI::SetLayoutEachFrame(true);
        for (size_t i = 0; i < single.size(); ++i) {
            const glm::vec3 p = single[i]->transform()->position();
            EXPECT_EQ(p.x, byPass[i].x) << i;
            EXPECT_EQ(p.y, byPass[i].y) << i;
        }
        Destroy(b);
        Frames();
    }
}

}  // namespace
}  // namespace engine::uitest
