// The "sdk" step and the report's platform sections through the real runner: a scene object
// named "PluginManager" asks the stand-ins, a tap answers the plugin's dialog.
#include <gtest/gtest.h>

#include "app/scenario/registry.h"
#include "app/scenario/scenario.h"
#include "engine/core/class_info.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/world.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/vungle_sdk.h"
#include "tests/app/scenario_fixture.h"

namespace {

// Plays the game's side in a scenario: steps call its methods by name, answers are written to its
// public fields, and "until" steps wait on those fields.
class ScenarioDriver : public engine::MonoBehaviour {
    RR_COMPONENT(ScenarioDriver, engine::MonoBehaviour)
public:
    std::string lastAlert;
    // -1 means no answer yet, 0 not playable, 1 playable. The separate start value lets a step
    // wait for 0 without being satisfied before the answer comes.
    int vunglePlayable = -1;
    engine::AndroidJavaObject plugin;

    void Start() override {
        plugin = engine::AndroidJavaObject("com.halvex.nativefunctionalities.MainActivity");
        plugin.Call("Initilize", "PluginManager");
    }
    void AskExit() { plugin.Call("showAlertDialog", "Rail Run", "Do you want to exit?", "Yes", "No", false); }
    void AlertCallback(std::string a) { lastAlert = a; }
    void LoadVungle() {
        auto& v = engine::vungle::Vungle::Get();
        engine::Handle<ScenarioDriver> self(this);
        // The handler is added before init and loadAd so that no answer can come ahead of it. It
        // holds a handle instead of this because the event belongs to a shared object that can
        // outlive the component; the handle then gives null and the answer is ignored.
        v.adPlayableEvent.Add([self](std::string, bool playable) {
            if (ScenarioDriver* d = self.get()) d->vunglePlayable = playable ? 1 : 0;
        });
        v.init("app", {"SKIPPABLE"});
        v.loadAd("SKIPPABLE");
    }
};

// Scenario steps reach the component by these strings, and the plugin's answer arrives through the
// "AlertCallback" entry, so the names must match the ones used in the JSON and by the plugin.
RR_REGISTER(ScenarioDriver) {
    r.Field("lastAlert", &ScenarioDriver::lastAlert);
    r.Field("vunglePlayable", &ScenarioDriver::vunglePlayable);
    r.Op("AskExit", &ScenarioDriver::AskExit);
    r.Op("AlertCallback", &ScenarioDriver::AlertCallback);
    r.Op("LoadVungle", &ScenarioDriver::LoadVungle);
}

class SdkScenario : public app::scenario::test::ScenarioFixture<SdkScenario> {
public:
    static constexpr const char* kFolder = "railrun-sdk-scenario";
    // The text stops after "steps", so the JSON is complete only once a step array and a closing
    // brace follow it.
    static constexpr const char* kHead = R"({"start": "Demo", "online": false, "steps": )";

    static void RegisterSteps() {
        app::scenario::RegisterBuiltins();
        app::scenario::RegisterUiSteps();
        app::scenario::RegisterSdkSteps();
        app::scenario::RegisterReportedClass("ScenarioDriver");
        app::scenario::RegisterStartPreparer([](const std::string&) {
            engine::GameObject* pm = engine::GameObject::Create("PluginManager");
            pm->AddComponent<ScenarioDriver>();
            // Keeps the object through scene loads; without it, loading a scene could destroy the
            // receiver of the later messages.
            engine::DontDestroyOnLoad(pm);
        });
    }
};

TEST_F(SdkScenario, TheStepChangesAStandInAndTheReportListsWhatItWasAsked) {
    nlohmann::json r;
    // With fill off, the load answers "not playable" after 0.1 seconds, which turns the field from
    // -1 to 0. The dialog is then opened and tapped, and "yes" travels back through AlertCallback.
    int status = run(R"([
        {"sdk": {"service": "VUNGLE", "set": {"fill": false, "thread": "main", "latency": 0.1}}},
        {"message": {"object": "PluginManager", "name": "LoadVungle"}},
        {"until": {"field": "ScenarioDriver.vunglePlayable", "eq": 0}, "timeout": 5},
        {"message": {"object": "PluginManager", "name": "AskExit"}},
        {"tap": "SdkDialogYes"},
        {"until": {"field": "ScenarioDriver.lastAlert", "eq": "yes"}, "timeout": 2}
    ])", r);
    ASSERT_EQ(status, 0) << r.dump(2);
    std::vector<std::string> methods;
    for (auto& c : r["native"])
        if (c["class"] == "com.halvex.nativefunctionalities.MainActivity") methods.push_back(c["method"]);
    // The list is exact and in call order: creating the object is recorded as "<init>", then come
    // the call from Start and the one from AskExit.
    EXPECT_EQ(methods, (std::vector<std::string>{"<init>", "Initilize", "showAlertDialog"}));
    bool failed = false;
    for (auto& a : r["ads"]) failed |= a["network"] == "VUNGLE" && a["op"] == "fail";
    EXPECT_TRUE(failed) << r["ads"].dump();
    // The report must hold these sections as arrays even when nothing went into them; this
    // scenario asks for no toast, for example.
    for (const char* key : {"toasts", "analytics", "sdk"}) EXPECT_TRUE(r[key].is_array()) << key;
}

TEST_F(SdkScenario, AStepThatNamesNoStandInOrABadValueFails) {
    // One step for each kind of mistake: an unknown service, a thread name that is not accepted, a
    // negative latency, and a plain string where an object is needed.
    for (const char* step : {R"({"sdk": {"service": "NOPE", "set": {"fill": false}}})", R"({"sdk": {"service": "ADMOB", "set": {"thread": "gpu"}}})",
                             R"({"sdk": {"service": "ADMOB", "set": {"latency": -1}}})", R"({"sdk": "ADMOB"})"}) {
        SCOPED_TRACE(step);
        nlohmann::json r;
        EXPECT_EQ(run(std::string("[") + step + "]", r), 1);
        EXPECT_TRUE(r["error"].is_string());
    }
}

}  // namespace
