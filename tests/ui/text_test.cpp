// UI text: glyph quads aligned in and clipped to the rectangle, overflow, best fit, and the
// screen-size-dependent rasterization.
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

const char* kLong =
    "More Passengers are waiting at the next station, slow down and stop with the front of the train "
    "inside the platform before you open the doors";

class TextTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    Text* text = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Font::Available()) << "install fonts-dejavu-core and fonts-noto-core";
        canvas = MakeCanvas();
        // 300 × 90 at the centre: x 490..790, y 355..445.
        text = MakeRect("msgText", canvas, {0, 0}, {300, 90})->AddComponent<Text>();
        text->fontSize = 24;
    }

    static bool inside(const DrawList2D& list, const UIRect& r) {
        for (const Vertex2D& v : list.vertices)
            if (v.pos.x < r.x - 1e-3f || v.pos.y < r.y - 1e-3f || v.pos.x > r.x + r.width + 1e-3f ||
                v.pos.y > r.y + r.height + 1e-3f)
                return false;
        return true;
    }
};

enum class Side { Low, Centre, High };

struct AlignCase {
    const char* name;
    TextAnchor anchor;
    Side horizontal, vertical;
};

class TextAlignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, GlyphsSitOnTheAnchoredSideAndNeverLeaveTheRectangle) {
    const AlignCase& c = GetParam();
    text->alignment = c.anchor;
    text->text = "Speed";
    DrawList2D list = Draw(canvas);
    Box b = VertexBounds(list);
    ASSERT_FALSE(b.empty);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].alphaTexture);
    EXPECT_EQ(list.commands[0].texture, Font::Atlas());
    glm::vec2 centre = (b.min + b.max) * 0.5f;
    switch (c.horizontal) {
        case Side::Low: EXPECT_LT(b.min.x - 490, 4); break;
        case Side::Centre: EXPECT_NEAR(centre.x, 640, 3); break;
        case Side::High: EXPECT_LT(790 - b.max.x, 4); break;
    }
    // Within a fraction of the font size: the space above capitals and below descenders.
    switch (c.vertical) {
        case Side::High: EXPECT_LT(445 - b.max.y, 24 * 0.4f); break;
        case Side::Centre: EXPECT_NEAR(centre.y, 400, 5); break;
        case Side::Low: EXPECT_LT(b.min.y - 355, 24 * 0.4f); break;
    }
    EXPECT_GT(b.max.x - b.min.x, 40);

    // Far more text than fits: wrapped and truncated, still all inside.
    text->text = kLong;
    list = Draw(canvas);
    EXPECT_TRUE(inside(list, {490, 355, 300, 90}));
    EXPECT_GE(text->lastLayout().lineCount, 2);
    EXPECT_LE(text->lastLayout().lineCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, Side::Low, Side::High},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter, Side::Centre, Side::High},
                                           AlignCase{"UpperRight", TextAnchor::UpperRight, Side::High, Side::High},
                                           AlignCase{"MiddleLeft", TextAnchor::MiddleLeft, Side::Low, Side::Centre},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, Side::Centre, Side::Centre},
                                           AlignCase{"MiddleRight", TextAnchor::MiddleRight, Side::High, Side::Centre},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft, Side::Low, Side::Low},
                                           AlignCase{"LowerCenter", TextAnchor::LowerCenter, Side::Centre, Side::Low},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight, Side::High, Side::Low}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, HindiIsWrappedAndClippedLikeAnyText) {
    text->text = "अगले स्टेशन पर यात्री प्रतीक्षा कर रहे हैं, गाड़ी धीमी करें और प्लेटफॉर्म में रोकें";
    DrawList2D list = Draw(canvas);
    EXPECT_FALSE(list.vertices.empty());
    EXPECT_TRUE(inside(list, {490, 355, 300, 90}));
    EXPECT_GE(text->lastLayout().lineCount, 2);
}

TEST_F(TextTest, OverflowingAxesAreNotClipped) {
    text->text = kLong;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    Box b = VertexBounds(Draw(canvas));
    EXPECT_GT(b.max.x - b.min.x, 600) << "one long line";
    EXPECT_EQ(text->lastLayout().lineCount, 1);

    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    text->verticalOverflow = VerticalWrapMode::Overflow;
    b = VertexBounds(Draw(canvas));
    EXPECT_LT(b.min.y, 355 - 24) << "lines run on below the rectangle";
    EXPECT_GE(b.min.x, 490 - 1e-3f);
    EXPECT_LE(b.max.x, 790 + 1e-3f);
}

TEST_F(TextTest, TextTurnedWithItsParentStaysInsideItsRectangle) {
    GameObject* holder = MakeRect("Holder", canvas, {0, 0}, {0, 0});
    holder->transform()->SetLocalEulerAngles({0, 0, 30});
    text->transform()->SetParent(holder->transform(), false);
    text->text = kLong;
    text->alignment = TextAnchor::MiddleCenter;
    DrawList2D list = Draw(canvas);
    ASSERT_FALSE(list.vertices.empty());
    auto* rt = text->GetComponent<RectTransform>();
    UIRect local = rt->rect();
    for (const Vertex2D& v : list.vertices) {
        glm::vec2 p;
        ASSERT_TRUE(rt->ScreenPointToLocal(v.pos, p));
        EXPECT_GE(p.x, local.x - 1e-2f);
        EXPECT_LE(p.x, local.x + local.width + 1e-2f);
        EXPECT_GE(p.y, local.y - 1e-2f);
        EXPECT_LE(p.y, local.y + local.height + 1e-2f);
    }
}

TEST_F(TextTest, GlyphsAreRasterizedAtTheSizeTheyAreSeen) {
    text->text = "H";
    Draw(canvas);
    float small = text->lastLayout().glyphs.at(0).atlasSize.y;
    Screen::SetSize(2560, 1600);
    Frames();
    Box b = VertexBounds(Draw(canvas));
    float large = text->lastLayout().glyphs.at(0).atlasSize.y;
    EXPECT_NEAR(large, small * 2, 2);
    EXPECT_NEAR(b.max.y - b.min.y, large, 1e-3f) << "one atlas pixel per screen pixel";
}

TEST_F(TextTest, BestFitShrinksLongTextUntilItFits) {
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 40;
    text->text = "Go";
    Draw(canvas);
    EXPECT_EQ(text->shownFontSize(), 40);
    text->text = kLong;
    DrawList2D list = Draw(canvas);
    EXPECT_LT(text->shownFontSize(), 24);
    EXPECT_GE(text->shownFontSize(), 8);
    EXPECT_TRUE(text->lastLayout().fits);
    EXPECT_TRUE(inside(list, {490, 355, 300, 90}));
    // Every word survives: nothing was cut off at the bottom.
    EXPECT_GE(text->lastLayout().glyphs.size(), std::string(kLong).size() * 8 / 10);
}

TEST_F(TextTest, ManyBestFitLabelsAreAllDrawnInOneFrame) {
    // Trying sizes must not fill the atlas: a full atlas is cleared, and the labels drawn before
    // the clear would point at emptied pixels.
    Screen::SetSize(2560, 1600);
    std::vector<Text*> labels;
    for (int i = 0; i < 80; ++i) {
        auto* t = MakeRect("Label" + std::to_string(i), canvas, {float(i % 8) * 60 - 210, float(i / 8) * 30 - 150},
                           {58, 28})->AddComponent<Text>();
        t->text = "Label " + std::to_string(i) + " abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 4;
        t->resizeTextMaxSize = 60 + i;  // every label tries sizes of its own
        t->horizontalOverflow = HorizontalWrapMode::Wrap;
        labels.push_back(t);
    }
    const std::uint64_t before = Font::AtlasGeneration();
    DrawList2D list = Draw(canvas);
    EXPECT_EQ(Font::AtlasGeneration(), before) << "the atlas was cleared while the labels were drawn";
    for (Text* t : labels) {
        EXPECT_FALSE(t->lastLayout().glyphs.empty()) << t->gameObject()->name;
        EXPECT_EQ(t->lastLayout().atlasGeneration, Font::AtlasGeneration()) << t->gameObject()->name;
    }
}

TEST_F(TextTest, ALineTallerThanATruncatingBoxIsStillDrawn) {
    text->verticalOverflow = VerticalWrapMode::Truncate;
    text->GetComponent<RectTransform>()->sizeDelta = {300, 10};
    text->text = "Speed";
    DrawList2D list = Draw(canvas);
    EXPECT_FALSE(list.vertices.empty());
    EXPECT_EQ(text->lastLayout().lineCount, 1);
    EXPECT_FALSE(text->lastLayout().fits);
}

TEST_F(TextTest, PlacementMeasuresWithoutDrawingAndMatchesTheDrawnText) {
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "Speed";
    Text::Placement p;
    ASSERT_TRUE(text->Place(p));
    EXPECT_TRUE(p.fits);
    EXPECT_NEAR(p.box.x, 490, 1e-3f);
    EXPECT_NEAR(p.box.width, 300, 1e-3f);
    Box b = VertexBounds(Draw(canvas));
    EXPECT_LE(p.extent.x, b.min.x + 2);
    EXPECT_GE(p.extent.x + p.extent.width, b.max.x - 2);
    EXPECT_NEAR(p.extent.y + p.extent.height * 0.5f, 400, 2);
}

TEST_F(TextTest, EmptyDisabledOrInvisibleTextDrawsNothing) {
    text->text = "";
    EXPECT_TRUE(Draw(canvas).vertices.empty());
    text->text = "x";
    text->color.a = 0;
    EXPECT_TRUE(Draw(canvas).vertices.empty());
    text->color.a = 1;
    text->SetEnabled(false);
    EXPECT_TRUE(Draw(canvas).vertices.empty());
}

TEST_F(TextTest, PreferredSizeMeasuresOneUnwrappedLine) {
    text->text = "Hello World";
    glm::vec2 s = text->preferredSize();
    EXPECT_NEAR(s.y, Font::LineHeight(24), 1e-3f);
    EXPECT_GT(s.x, 100);
    text->text = "Hello World Hello World";
    EXPECT_GT(text->preferredSize().x, s.x * 1.9f);
}

}  // namespace
}  // namespace engine::uitest
