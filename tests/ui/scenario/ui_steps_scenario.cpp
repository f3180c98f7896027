// The UI scenario steps through the real runner, in-process: a scenario file, a report.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/scenario/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "tests/app/scenario_fixture.h"

namespace app::scenario {
void RegisterUiSteps();
}

namespace engine::uitest {

// What the scenario's widgets reach; reported in the scenario's "fields".
class ScenarioSink : public MonoBehaviour {
    RR_COMPONENT(ScenarioSink, MonoBehaviour)
public:
    int clicks = 0;
    int sharedTopClicks = 0;
    int sharedBottomClicks = 0;
    float speed = -1;
    int language = -1;
    bool horn = false;
    int hornPresses = 0;
    float pressX = -1, pressY = -1;

    void Click() { ++clicks; }
    void TopClick() { ++sharedTopClicks; }
    void BottomClick() { ++sharedBottomClicks; }
    void SetSpeed(float v) { speed = v; }
    void SetLanguage(int i) { language = i; }
    void HornAction(bool on) {
        horn = on;
        if (on) ++hornPresses;
    }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            pressX = Input::mousePosition().x;
            pressY = Input::mousePosition().y;
        }
    }
};

RR_REGISTER(ScenarioSink) {
    r.Field("clicks", &ScenarioSink::clicks);
    r.Field("sharedTopClicks", &ScenarioSink::sharedTopClicks);
    r.Field("sharedBottomClicks", &ScenarioSink::sharedBottomClicks);
    r.Field("speed", &ScenarioSink::speed);
    r.Field("language", &ScenarioSink::language);
    r.Field("horn", &ScenarioSink::horn);
    r.Field("hornPresses", &ScenarioSink::hornPresses);
    r.Field("pressX", &ScenarioSink::pressX);
    r.Field("pressY", &ScenarioSink::pressY);
    r.Op("Click", &ScenarioSink::Click);
    r.Op("TopClick", &ScenarioSink::TopClick);
    r.Op("BottomClick", &ScenarioSink::BottomClick);
    r.Op("SetSpeed", &ScenarioSink::SetSpeed);
    r.Op("SetLanguage", &ScenarioSink::SetLanguage);
    r.Op("HornAction", &ScenarioSink::HornAction);
}

namespace {

GameObject* rect(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* canvasNamed(const std::string& name, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = order;
    DontDestroyOnLoad(go);
    return go;
}

Button* button(const std::string& name, GameObject* parent, glm::vec2 pos, GameObject* sink, const char* op) {
    GameObject* go = rect(name, parent, pos, {120, 60});
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.AddCall(sink, op);
    return b;
}

// The screen the scenarios drive: widgets on two canvases and a few 3D objects.
void buildTestScreen() {
    UI::Install();
    GameObject* sink = GameObject::Create("ScenarioSink");
    sink->AddComponent<ScenarioSink>();
    DontDestroyOnLoad(sink);

    GameObject* canvas = canvasNamed("HudCanvas", 0);
    button("PlayButton", canvas, {-400, 250}, sink, "Click");
    // Two live objects share a name: the one on the higher canvas is on top.
    button("Shared", canvas, {-400, 100}, sink, "BottomClick");
    GameObject* top = canvasNamed("PopupCanvas", 3);
    button("Shared", top, {-400, 100}, sink, "TopClick");

    GameObject* sliderGo = rect("AccelSlider", canvas, {0, -250}, {400, 40});
    sliderGo->AddComponent<Image>();
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->onValueChanged.AddCall(sink, "SetSpeed");

    GameObject* dd = rect("LanguageDrop", canvas, {400, 250}, {240, 50});
    dd->AddComponent<Image>();
    auto* dropdown = dd->AddComponent<Dropdown>();
    GameObject* label = rect("LanguageCaption", dd, {0, 0}, {240, 50});
    dropdown->captionText = label->AddComponent<Text>();
    dropdown->captionText->raycastTarget = false;
    dropdown->AddOptions({"ENGLISH", "HINDI"});
    dropdown->onValueChanged.AddCall(sink, "SetLanguage");

    GameObject* horn = rect("HornButton", canvas, {400, -250}, {100, 100});
    horn->AddComponent<Image>();
    auto* trigger = horn->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, {sink, "HornAction", true});
    trigger->Add(EventTriggerType::PointerUp, {sink, "HornAction", false});

    rect("SpeedText", canvas, {0, 0}, {200, 50})->AddComponent<Text>()->text = "20";
    button("OffScreen", canvas, {-2000, 0}, sink, "Click");

    GameObject* cam = GameObject::Create("MainCam");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    DontDestroyOnLoad(cam);
    for (auto [name, pos, layer] : {std::tuple{"Lever", glm::vec3(2, 1, 0), 0}, std::tuple{"BehindCam", glm::vec3(0, 0, -20), 0},
                                    std::tuple{"HiddenLayer", glm::vec3(0, 0, 0), 9}}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->layer = layer;
        DontDestroyOnLoad(go);
    }
    cam->GetComponent<Camera>()->cullingMask = ~(1u << 9);
    GameObject* sign = GameObject::Create("SignText");
    sign->AddComponent<TextMesh>()->text = "STOP";
    DontDestroyOnLoad(sign);
}

class UiScenario : public app::scenario::test::ScenarioFixture<UiScenario> {
public:
    static constexpr const char* kFolder = "railrun-ui-scenario";
    // Runs from the start-up scene.
    static constexpr const char* kHead =
        R"({"start": "Startup", "online": false, "settings": {"hub": {"NextScene": ""}}, "steps": )";

    static void RegisterSteps() {
        app::scenario::RegisterBuiltins();
        app::scenario::RegisterUiSteps();
        app::scenario::RegisterReportedClass("ScenarioSink");
        app::scenario::RegisterStartPreparer([](const std::string&) { buildTestScreen(); });
    }
};

TEST_F(UiScenario, StepsWorkTheWidgetsAsAFingerWould) {
    nlohmann::json r;
    int status = run(R"([
        {"tap": "PlayButton"},
        {"tap": "Shared"},
        {"slider": {"name": "AccelSlider", "value": 0.7}},
        {"dropdown": {"name": "LanguageDrop", "caption": "HINDI"}},
        {"press": "HornButton"}, {"snapshot": "held"}, {"frames": 3}, {"release": true},
        {"tap": "Lever"}
    ])",
                     r);
    ASSERT_EQ(status, 0) << r.dump(2);
    const nlohmann::json& f = r["fields"]["ScenarioSink"];
    EXPECT_EQ(f["clicks"], 1);
    EXPECT_EQ(f["sharedTopClicks"], 1);
    EXPECT_EQ(f["sharedBottomClicks"], 0);
    EXPECT_FLOAT_EQ(f["speed"].get<float>(), 0.7f);
    EXPECT_EQ(f["language"], 1);
    EXPECT_EQ(f["hornPresses"], 1);
    EXPECT_EQ(r["snapshots"][0]["fields"]["ScenarioSink"]["horn"], true);
    EXPECT_EQ(f["horn"], false);
    // The lever is 2 right and 1 up of the camera's axis, 10 ahead: a 60° view of an 800-pixel
    // screen shows 400 / (10 tan 30°) = 69.28 pixels per unit there.
    EXPECT_NEAR(f["pressX"].get<float>(), 640 + 2 * 69.28f, 0.5f);
    EXPECT_NEAR(f["pressY"].get<float>(), 400 + 69.28f, 0.5f);
    EXPECT_EQ(r["texts"]["SpeedText"], "20");
    EXPECT_EQ(r["texts"]["LanguageCaption"], "HINDI");
    EXPECT_EQ(r["texts"]["SignText"], "STOP");
}

TEST_F(UiScenario, ADragMovesTheSliderUnderIt) {
    nlohmann::json r;
    ASSERT_EQ(run(R"([{"drag": {"from": [460, 150], "to": [1200, 150], "seconds": 0.25}}])", r), 0) << r.dump(2);
    EXPECT_FLOAT_EQ(r["fields"]["ScenarioSink"]["speed"].get<float>(), 1.0f);
    EXPECT_EQ(r["fields"]["ScenarioSink"]["hornPresses"], 0) << "the drag crossed the horn button";
}

struct FailCase {
    const char* name;
    const char* steps;
    const char* reason;
};

class UiScenarioFailures : public UiScenario, public ::testing::WithParamInterface<FailCase> {};

TEST_P(UiScenarioFailures, FailWithAOneLineReason) {
    nlohmann::json r;
    EXPECT_EQ(run(GetParam().steps, r), 1);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["ok"], false);
    std::string error = r["error"].get<std::string>();
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UiScenarioFailures,
    ::testing::Values(FailCase{"MissingObject", R"([{"tap": "NoSuchButton"}])", "no active object named NoSuchButton"},
                      FailCase{"PressMissing", R"([{"press": "NoSuchButton"}])", "no active object named NoSuchButton"},
                      FailCase{"NotASlider", R"([{"slider": {"name": "PlayButton", "value": 1}}])", "PlayButton has no Slider"},
                      FailCase{"UnknownCaption", R"([{"dropdown": {"name": "LanguageDrop", "caption": "KLINGON"}}])",
                               "has no option KLINGON (options: ENGLISH, HINDI)"},
                      FailCase{"WidgetOffTheScreen", R"([{"tap": "OffScreen"}])", "OffScreen is not on the screen"},
                      FailCase{"BehindTheCamera", R"([{"tap": "BehindCam"}])", "BehindCam is not on the screen"},
                      FailCase{"LayerNoCameraShows", R"([{"tap": "HiddenLayer"}])", "no enabled camera shows HiddenLayer"},
                      FailCase{"MalformedDrag", R"([{"drag": {"from": [1], "to": [2, 3]}}])", "drag wants"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::uitest
