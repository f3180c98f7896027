// The layout check: a text whose shaped lines leave its box, or run into a widget beside it, is
// found without drawing; a text that fits, a backdrop it stands on and a hidden neighbour are not.
#include "engine/ui/layout_check.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class LayoutCheckTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Font::Available()) << "install fonts-dejavu-core and fonts-noto-core";
        canvas = MakeCanvas();
        // A title between two icons, as the daily bonus page has it.
        panel = MakeImage("Panel", canvas, {0, 0}, {1000, 300})->gameObject();
        MakeImage("GiftIcon", panel, {-270, 100}, {70, 70});
        MakeImage("GiftIcon2", panel, {270, 100}, {70, 70});
    }

    Text* title(const std::string& s, bool bestFit) {
        auto* t = MakeRect("BonusTitle", panel, {0, 100}, {420, 70})->AddComponent<Text>();
        t->text = s;
        t->fontSize = 52;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->verticalOverflow = VerticalWrapMode::Overflow;
        t->resizeTextForBestFit = bestFit;
        t->resizeTextMaxSize = 52;
        t->resizeTextMinSize = 20;
        return t;
    }

    static std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (const LayoutFault& f : LayoutCheck::Run()) out.push_back(f.object + ": " + f.problem);
        return out;
    }
};

TEST_F(LayoutCheckTest, ALongTitleRunsOutOfItsBoxAndUnderBothIcons) {
    title("BONUS QUOTIDIEN", false);
    EXPECT_EQ(problems(), (std::vector<std::string>{"BonusTitle: leaves its box", "BonusTitle: overlaps GiftIcon",
                                                    "BonusTitle: overlaps GiftIcon2"}));
}

TEST_F(LayoutCheckTest, BestFitBringsTheSameTitleInsideItsBox) {
    Text* t = title("BONUS QUOTIDIEN", true);
    EXPECT_TRUE(problems().empty());
    Text::Placement p;
    ASSERT_TRUE(t->Place(p));
    EXPECT_LT(p.fontSize, 52);
    EXPECT_GE(p.fontSize, 20);
}

TEST_F(LayoutCheckTest, AShortTitleABackdropAndAHiddenNeighbourAreFine) {
    title("DAILY BONUS", false);
    MakeImage("Ribbon", panel, {0, 100}, {600, 90});  // the title stands on it
    EXPECT_TRUE(problems().empty());
    title("BONUS QUOTIDIEN", true)->gameObject()->SetActive(false);
    GameObject* wide = MakeRect("Wide", panel, {0, -50}, {200, 40});
    auto* w = wide->AddComponent<Text>();
    w->text = "far too long for this small box";
    w->fontSize = 30;
    w->horizontalOverflow = HorizontalWrapMode::Overflow;
    wide->SetActive(false);
    EXPECT_TRUE(problems().empty());
    wide->SetActive(true);
    EXPECT_EQ(problems(), (std::vector<std::string>{"Wide: leaves its box"}));
}

TEST_F(LayoutCheckTest, ATextRunningIntoTheValueBesideItIsFound) {
    // "PARADAS" and its count, as the level pop-up's rows have them.
    auto* label = MakeRect("StopsLabel", panel, {-75, -82}, {150, 50})->AddComponent<Text>();
    label->text = "PARADAS";
    label->fontSize = 30;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleLeft;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* value = MakeRect("StopsText", panel, {100, -82}, {180, 50})->AddComponent<Text>();
    value->text = "3";
    value->fontSize = 34;
    value->alignment = TextAnchor::MiddleLeft;
    value->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->fontSize = 44;  // wider than its box: into the value's place
    auto found = problems();
    EXPECT_NE(std::find(found.begin(), found.end(), "StopsLabel: overlaps StopsText"), found.end());
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = 44;
    label->resizeTextMinSize = 12;
    EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
}

}  // namespace
}  // namespace engine::uitest
