// Event triggers as content binds them: the horn button holds the horn while pressed.
#include "engine/ui/event_trigger.h"

#include <nlohmann/json.hpp>

#include "tests/ui/ui_test_support.h"

namespace engine::uitest {
namespace {

class EventTriggerTest : public UiTest {
protected:
    GameObject* canvas = nullptr;
    EventTrigger* trigger = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        GameObject::Create("EngineController")->AddComponent<OpSink>();
        trigger = MakeImage("HornButton", canvas, {0, 0}, {120, 120})->gameObject()->AddComponent<EventTrigger>();
    }

    bool setTriggers(const char* json) {
        return trigger->GetClass().FindField("triggers")->set(*trigger, nlohmann::json::parse(json));
    }
};

TEST_F(EventTriggerTest, DownAndUpCallTheBoundOperationsWithTheirArguments) {
    ASSERT_TRUE(setTriggers(R"([
        {"event": "PointerDown", "calls": [{"target": "EngineController", "op": "HornAction", "arg": true}]},
        {"event": "PointerUp", "calls": [{"target": "EngineController", "op": "HornAction", "arg": false}]}])"));
    Press({640, 400});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"EngineController.HornAction(true)"}));
    Frames(10);
    EXPECT_TRUE(TakeEvents().empty()) << "held: nothing more";
    Release({640, 400});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"EngineController.HornAction(false)"}));
}

TEST_F(EventTriggerTest, UpFollowsThePressEvenWhenTheFingerSlidOff) {
    trigger->Add(EventTriggerType::PointerDown, {GameObject::Find("EngineController"), "HornAction", true});
    trigger->Add(EventTriggerType::PointerUp, {GameObject::Find("EngineController"), "HornAction", false});
    Press({640, 400});
    MoveTo({100, 100});
    Release({100, 100});
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"EngineController.HornAction(true)", "EngineController.HornAction(false)"}));
}

TEST_F(EventTriggerTest, EveryEventTypeReachesItsEntryOnly) {
    std::vector<std::string> seen;
    for (EventTriggerType t : {EventTriggerType::PointerEnter, EventTriggerType::PointerExit, EventTriggerType::PointerDown,
                               EventTriggerType::PointerUp, EventTriggerType::PointerClick, EventTriggerType::BeginDrag,
                               EventTriggerType::Drag, EventTriggerType::EndDrag})
        trigger->AddListener(t, [&seen, t](const PointerEventData&) { seen.push_back(EventTriggerTypeName(t)); });
    Press({640, 400});
    MoveTo({660, 400});
    Release({660, 400});
    EXPECT_EQ(seen, (std::vector<std::string>{"PointerEnter", "PointerDown", "BeginDrag", "Drag", "PointerUp",
                                              "PointerClick", "EndDrag", "PointerExit"}));
}

TEST_F(EventTriggerTest, ATriggerStopsEventsFromReachingItsParents) {
    GameObject* parent = trigger->gameObject();
    parent->AddComponent<PointerLog>();
    Image* child = MakeImage("Icon", parent, {0, 0}, {60, 60});
    child->gameObject()->AddComponent<EventTrigger>();
    Tap({640, 400});
    std::vector<std::string> e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "HornButton.Down"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "HornButton.Enter"), 1) << "enter still reaches the whole chain";
}

struct EntryCase {
    const char* name;
    const char* json;
    bool accepted;
};

class EventTriggerEntries : public EventTriggerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EventTriggerEntries, ContentEntriesAreReadOrRefused) {
    EXPECT_EQ(setTriggers(GetParam().json), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Json, EventTriggerEntries,
    ::testing::Values(EntryCase{"ByName", R"([{"event": "PointerClick", "calls": []}])", true},
                      EntryCase{"ByNumber", R"([{"event": 2}])", true},
                      EntryCase{"UnknownName", R"([{"event": "PointerWiggle"}])", false},
                      EntryCase{"UnknownNumber", R"([{"event": 99}])", false},
                      EntryCase{"NoEvent", R"([{"calls": []}])", false},
                      EntryCase{"CallWithoutOp", R"([{"event": "PointerUp", "calls": [{"target": "EngineController"}]}])",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::uitest
