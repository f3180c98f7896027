// The language drop-down: a tap opens the list, a tap on an entry chooses it (one event per
// change), a tap elsewhere only closes it.
#include "engine/core/transform.h"

#include <nlohmann/json.hpp>

#include "engine/ui/dropdown.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class DropdownTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        makeDropdown({0, 200});
    }

    void makeDropdown(glm::vec2 pos) {
        GameObject* go = MakeImage("dropDownListMultiLanguage", canvas, pos, {300, 50})->gameObject();
        dropdown = go->AddComponent<Dropdown>();
        GameObject* label = MakeRect("Label", go, {0, 0}, {0, 0});
        label->GetComponent<RectTransform>()->Stretch();
        caption = label->AddComponent<Text>();
        caption->raycastTarget = false;
        dropdown->captionText = caption;
        dropdown->AddOptions({"ENGLISH", "HINDI", "SPANISH"});
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        Frames();
    }

    glm::vec2 centreOfItem(int index) {
        GameObject* list = dropdown->listObject();
        if (!list) return {-1, -1};
        for (Transform* t : list->GetComponentsInChildren<Transform>())
            if (t->gameObject()->name.rfind("Item " + std::to_string(index) + ":", 0) == 0)
                return t->gameObject()->GetComponent<RectTransform>()->screenRect().center();
        return {-1, -1};
    }
};

TEST_F(DropdownTest, ChoosingAnEntryFiresOnceUpdatesTheCaptionAndCloses) {
    EXPECT_EQ(caption->text, "ENGLISH");
    Tap({640, 600});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap(centreOfItem(1));
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(caption->text, "HINDI");
    EXPECT_FALSE(dropdown->IsExpanded());
    Frames();
    EXPECT_EQ(GameObject::FindIncludingInactive("Dropdown List"), nullptr) << "the list is freed";
    EXPECT_EQ(GameObject::FindIncludingInactive("Blocker"), nullptr);
}

TEST_F(DropdownTest, ChoosingTheSameEntryAgainFiresNothing) {
    Tap({640, 600});
    Tap(centreOfItem(0));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, ATapOutsideTheListClosesItAndReachesNothingBelow) {
    Button* below = MakeButton("Below", canvas, {-500, -300}, {100, 100});
    int clicks = 0;
    below->onClick.AddListener([&] { ++clicks; });
    Tap({640, 600});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({140, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(clicks, 0) << "the blocker takes the tap that closes the list";
    Tap({140, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, TheListOpensBelowOrAboveWhereItFits) {
    Tap({640, 600});
    UIRect item0 = GameObject::Find("Item 0: ENGLISH")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(item0.y + item0.height, 575, 1e-3f) << "right under the drop-down";
    EXPECT_NEAR(item0.width, 300, 1e-3f);
    Tap({640, 600});  // on the blocker: closes
    dropdown->gameObject()->SetActive(false);

    makeDropdown({0, -360});  // near the bottom edge
    Tap({640, 40});
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* last = nullptr;
    for (Transform* t : dropdown->listObject()->GetComponentsInChildren<Transform>())
        if (t->gameObject()->name == "Item 2: SPANISH") last = t->gameObject();
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->GetComponent<RectTransform>()->screenRect().y, 65, 1e-3f) << "the list sits on the top edge of the drop-down";
}

TEST_F(DropdownTest, SetValueFromCodeFiresOnceAndDisablingClosesTheList) {
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(99);  // clamped to the last entry: no change
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(caption->text, "SPANISH");
    dropdown->Show();
    EXPECT_TRUE(dropdown->IsExpanded());
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    Frames();
    EXPECT_EQ(GameObject::FindIncludingInactive("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, OptionsAndValueComeFromTheClassTable) {
    const ClassInfo& cls = dropdown->GetClass();
    ASSERT_TRUE(cls.FindField("options")->set(*dropdown, nlohmann::json::parse(R"(["A", {"text": "B"}])")));
    EXPECT_EQ(dropdown->IndexOfCaption("B"), 1);
    EXPECT_EQ(dropdown->IndexOfCaption("HINDI"), -1);
    EXPECT_EQ(cls.FindField("options")->get(*dropdown), nlohmann::json::parse(R"(["A", "B"])"));
}

}  // namespace
}  // namespace engine::uitest
