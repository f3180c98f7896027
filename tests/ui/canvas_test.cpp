// Canvases draw through the renderer's overlays in sorting order, headless included.
#include "engine/render/backend.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class CanvasTest : public UiTest {
protected:
    // The overlays' fills in drawing order, each into its own list.
    static std::vector<DrawList2D> drawOverlays(int w = 1280, int h = 800) {
        std::vector<DrawList2D> out;
        for (auto& [id, source] : Graphics::overlays()) {
            out.emplace_back();
            source.fill(out.back(), w, h);
        }
        return out;
    }
    static size_t nonEmpty(const std::vector<DrawList2D>& lists) {
        return size_t(std::count_if(lists.begin(), lists.end(), [](const DrawList2D& l) { return !l.vertices.empty(); }));
    }
};

TEST_F(CanvasTest, EachRootCanvasIsAnOverlayDrawnInSortingOrder) {
    GameObject* hud = MakeCanvas("Hud", 5);
    MakeImage("Top", hud, {0, 0}, {10, 10})->color = {1, 0, 0, 1};
    GameObject* back = MakeCanvas("Back", 0);
    MakeImage("Bottom", back, {0, 0}, {10, 10})->color = {0, 0, 1, 1};
    Frames();
    std::vector<DrawList2D> lists = drawOverlays();
    ASSERT_EQ(nonEmpty(lists), 2u);
    std::vector<float> reds;
    for (const DrawList2D& l : lists)
        if (!l.vertices.empty()) reds.push_back(l.vertices[0].color.r);
    EXPECT_EQ(reds, (std::vector<float>{0, 1})) << "the higher order draws last, on top";

    back->GetComponent<Canvas>()->sortingOrder = 9;
    Frames();
    reds.clear();
    for (const DrawList2D& l : drawOverlays())
        if (!l.vertices.empty()) reds.push_back(l.vertices[0].color.r);
    EXPECT_EQ(reds, (std::vector<float>{1, 0}));
}

TEST_F(CanvasTest, DisabledOrDestroyedCanvasesLeaveTheOverlays) {
    size_t before = Graphics::overlays().size();
    GameObject* a = MakeCanvas("A");
    GameObject* b = MakeCanvas("B");
    EXPECT_EQ(Graphics::overlays().size(), before + 2);
    a->GetComponent<Canvas>()->SetEnabled(false);
    b->SetActive(false);
    EXPECT_EQ(Graphics::overlays().size(), before);
    b->SetActive(true);
    Destroy(b);
    Frames();
    EXPECT_EQ(Graphics::overlays().size(), before);
}

TEST_F(CanvasTest, ANestedCanvasDrawsWithItsParent) {
    GameObject* root = MakeCanvas("Root");
    GameObject* inner = MakeRect("Inner", root, {0, 0}, {0, 0});
    inner->GetComponent<RectTransform>()->Stretch();
    inner->AddComponent<Canvas>();
    MakeImage("Dot", inner, {0, 0}, {10, 10});
    Frames();
    std::vector<DrawList2D> lists = drawOverlays();
    ASSERT_EQ(nonEmpty(lists), 1u);
    EXPECT_EQ(UI::RootCanvases().size(), 1u);
}

TEST_F(CanvasTest, ATargetOfAnotherSizeGetsTheLayoutScaledToIt) {
    GameObject* root = MakeCanvas("Root");
    MakeRect("Bar", root, {0, 0}, {100, 50}, {0, 0}, {0, 0})->AddComponent<Image>();
    Frames();
    DrawList2D list;
    root->GetComponent<Canvas>()->Fill(list, 640, 400);
    Box b = VertexBounds(list);
    EXPECT_EQ(b.max, glm::vec2(50, 25));
    // Hit-testing stays in screen pixels.
    EXPECT_NE(UI::Raycast({90, 40}), nullptr);
}

// A hit test brings every rectangle it asks about in step with fields written since the last
// layout pass, ancestors first, also when several share a moved parent.
TEST_F(CanvasTest, HitTestsSeeFieldsWrittenSinceTheLastLayout) {
    struct Case {
        const char* name;
        bool panelIsTarget;  // the panel is hit-tested (and synced) before its children
        bool movePanel;      // else the first child moves
    };
    const Case cases[] = {
        {"moved panel, not a target", false, true},
        {"moved panel, a target itself", true, true},
        {"moved child", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = MakeCanvas("Root");
        GameObject* panel = MakeRect("Panel", root, {-300, 0}, {200, 200});
        if (c.panelIsTarget) panel->AddComponent<Image>();
        Image* a = MakeImage("A", panel, {-40, 0}, {20, 20});
        Image* b = MakeImage("B", panel, {40, 0}, {20, 20});
        Frames();
        ASSERT_EQ(UI::Raycast({640 - 340, 400}), a->gameObject());
        if (c.movePanel) {
            panel->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
            EXPECT_EQ(UI::Raycast({640 + 260, 400}), a->gameObject());
            EXPECT_EQ(UI::Raycast({640 + 340, 400}), b->gameObject());
            EXPECT_EQ(UI::Raycast({640 - 340, 400}), nullptr);
            const std::vector<GameObject*> all = UI::RaycastAll({640 + 340, 400});
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(all.front(), b->gameObject());
        } else {
            a->GetComponent<RectTransform>()->anchoredPosition = {40, 60};
            EXPECT_EQ(UI::Raycast({640 - 260, 400 + 60}), a->gameObject());
            EXPECT_EQ(UI::Raycast({640 - 260, 400}), b->gameObject());
        }
        Destroy(root);
        Frames();
    }
}

// Sizes, anchors and pivots written between two hit tests (no layout pass between) count at the
// second: a rectangle worked out in one test is not kept for the next.
TEST_F(CanvasTest, HitTestsSeeSizesWrittenSinceTheLastOne) {
    struct Case {
        const char* name;
        void (*edit)(RectTransform& panel, RectTransform& child);
        glm::vec2 newlyHit;  // outside the child before the edit, inside after
    };
    const Case cases[] = {
        {"panel widened", [](RectTransform& p, RectTransform&) { p.sizeDelta = {400, 200}; }, {640 + 150, 400}},
        {"child's own size", [](RectTransform&, RectTransform& c) { c.sizeDelta = {0, 100}; }, {640, 400 + 130}},
        {"panel's pivot", [](RectTransform& p, RectTransform&) { p.pivot = {0, 0.5f}; }, {640 + 150, 400}},
        {"child's anchors", [](RectTransform&, RectTransform& c) { c.anchorMax = {1.5f, 1}; }, {640 + 150, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = MakeCanvas("Root");
        GameObject* panel = MakeRect("Panel", root, {0, 0}, {200, 200});
        Image* child = MakeImage("Child", panel, {0, 0}, {0, 0});
        child->GetComponent<RectTransform>()->Stretch();
        Frames();
        ASSERT_EQ(UI::Raycast({640 + 90, 400}), child->gameObject());
        ASSERT_EQ(UI::Raycast(c.newlyHit), nullptr);
        c.edit(*panel->GetComponent<RectTransform>(), *child->GetComponent<RectTransform>());
        EXPECT_EQ(UI::Raycast(c.newlyHit), child->gameObject());
        EXPECT_EQ(UI::RaycastAll(c.newlyHit).size(), 1u);
        Destroy(root);
        Frames();
    }
}

TEST_F(CanvasTest, InactiveSubtreesAreNeitherDrawnNorHit) {
    GameObject* root = MakeCanvas("Root");
    GameObject* panel = MakeRect("Panel", root, {0, 0}, {400, 400});
    MakeImage("Dot", panel, {0, 0}, {10, 10});
    panel->SetActive(false);
    EXPECT_TRUE(Draw(root).vertices.empty());
    EXPECT_EQ(UI::Raycast({640, 400}), nullptr);
    EXPECT_EQ(UI::DrawRank(GameObject::FindIncludingInactive("Dot")), -1);
}

}  // namespace
}  // namespace engine::uitest
