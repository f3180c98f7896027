// Buttons and toggles: calls bound by operation name (as content sets them), code listeners,
// interactability and tint.
#include "engine/core/transform.h"

#include <nlohmann/json.hpp>

#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class ButtonTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    GameObject* controller = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        controller = GameObject::Create("GameManager");
        controller->AddComponent<OpSink>();
        button = MakeButton("Play", canvas, {0, 0}, {200, 100});
    }

    // Sets onClick through the class table, the way scene builders do.
    bool bind(const char* json) {
        const FieldInfo* f = button->GetClass().FindField("onClick");
        return f && f->set(*button, nlohmann::json::parse(json));
    }
};

TEST_F(ButtonTest, BoundCallsReachTheOperationWithTheirArgumentThenListenersRun) {
    ASSERT_TRUE(bind(R"([{"target": "GameManager", "op": "Pick", "arg": 3},
                         {"target": "GameManager", "op": "Say", "arg": "go"},
                         {"target": "GameManager", "op": "Ping"}])"));
    button->onClick.AddListener([] { Record("listener"); });
    Tap({640, 400});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"GameManager.Pick(3)", "GameManager.Say(go)", "GameManager.Ping()",
                                                      "listener"}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ButtonTest, AnObjectArgumentReachesTheOperation) {
    GameObject* popup = MakeRect("RatePopUp", canvas, {0, 0}, {10, 10});
    ASSERT_TRUE(bind(R"([{"target": "GameManager", "op": "HideObject", "arg": {"object": "RatePopUp"}}])"));
    Tap({640, 400});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"GameManager.HideObject(RatePopUp)"}));
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(ButtonTest, BindingFieldsReadBackAsWritten) {
    ASSERT_TRUE(bind(R"([{"target": "GameManager", "op": "Pick", "arg": 3}])"));
    nlohmann::json back = button->GetClass().FindField("onClick")->get(*button);
    EXPECT_EQ(back, nlohmann::json::parse(R"([{"target": "GameManager", "op": "Pick", "arg": 3}])"));
    EXPECT_FALSE(bind(R"([{"target": "NoSuchObject", "op": "Ping"}])"));
    EXPECT_FALSE(bind(R"([{"target": "GameManager"}])"));
    EXPECT_FALSE(bind(R"([{"target": "GameManager", "op": "Ping", "arg": [1, 2]}])"));
}

TEST_F(ButtonTest, ContentMistakesAreLoggedAndTheOtherCallsStillRun) {
    ASSERT_TRUE(bind(R"([{"target": "GameManager", "op": "NoSuchOp"},
                         {"target": "GameManager", "op": "Pick", "arg": "not a number"},
                         {"target": "GameManager", "op": "Ping"}])"));
    Tap({640, 400});
    EXPECT_TRUE(LoggedError("GameManager has no operation NoSuchOp"));
    EXPECT_TRUE(LoggedError("Pick"));
    EXPECT_EQ(controller->GetComponent<OpSink>()->pings, 1);
}

TEST_F(ButtonTest, ACallToADestroyedTargetDoesNothing) {
    ASSERT_TRUE(bind(R"([{"target": "GameManager", "op": "Ping"}])"));
    Destroy(controller);
    Frames();
    Tap({640, 400});
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ButtonTest, OnlyAnInteractableActiveButtonClicks) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    Tap({640, 400});
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({640, 400});
    group->interactable = true;
    button->SetEnabled(false);
    Tap({640, 400});
    EXPECT_EQ(clicks, 0);
    button->SetEnabled(true);
    Tap({640, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsPressAndInteractability) {
    auto* image = button->GetComponent<Image>();
    Frames();
    EXPECT_EQ(image->tint(), button->normalColor);
    Press({640, 400});
    EXPECT_EQ(image->tint(), button->pressedColor);
    MoveTo({100, 100});  // still held, but the finger left the button
    EXPECT_EQ(image->tint(), button->normalColor);
    Release({100, 100});
    button->interactable = false;
    Frames();
    EXPECT_EQ(image->tint(), button->disabledColor);
    // The tint multiplies the drawn colour.
    DrawList2D list = Draw(canvas);
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, button->disabledColor.a);
}

TEST_F(ButtonTest, ACopyCallsIntoItsOwnHierarchy) {
    // A panel carrying its own receiver and a button bound to it, copied as a prefab would be.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {400, 300});
    panel->AddComponent<OpSink>();
    Button* inner = MakeButton("Inner", panel, {0, 0}, {100, 100});
    inner->onClick.AddCall(panel, "Ping");
    button->gameObject()->SetActive(false);
    GameObject* copy = Instantiate(panel, canvas->transform());
    panel->SetActive(false);
    Frames();
    Tap({640, 400});
    EXPECT_EQ(copy->GetComponent<OpSink>()->pings, 1);
    EXPECT_EQ(panel->GetComponent<OpSink>()->pings, 0);
}

TEST_F(ButtonTest, ListenersStayWithTheCodeThatAddedThem) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* copy = Instantiate(button->gameObject(), canvas->transform());
    button->gameObject()->SetActive(false);
    Frames();
    Tap({640, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0u);
}

TEST_F(ButtonTest, ToggleFlipsOnClickAndShowsItsMark) {
    button->gameObject()->SetActive(false);
    GameObject* go = MakeImage("Sound", canvas, {0, 0}, {80, 80})->gameObject();
    Image* mark = MakeImage("Checkmark", go, {0, 0}, {60, 60});
    mark->raycastTarget = false;
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark;
    toggle->onValueChanged.AddCall(controller, "HornAction");
    Frames();
    Tap({640, 400});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"GameManager.HornAction(false)"}));
    Frames();
    // Only the toggle's own image is drawn while the mark is off.
    EXPECT_EQ(Draw(canvas).indices.size(), 6u);
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"GameManager.HornAction(true)"}));
    EXPECT_EQ(Draw(canvas).indices.size(), 12u);
}

}  // namespace
}  // namespace engine::uitest
