// What the class tables answer for the world's hot paths: component lookup by type and the
// per-frame calls each behaviour class overrides.
#include "tests/core/core_test_support.h"

namespace engine::test {
namespace {

using ClassTables = CoreTest;

// A per-frame call is reported as "<object>.<call>".
class Plain : public MonoBehaviour {
    RR_COMPONENT(Plain, MonoBehaviour)
};
RR_REGISTER(Plain) {}

class Ticker : public MonoBehaviour {
    RR_COMPONENT(Ticker, MonoBehaviour)
public:
    void Update() override { Record(gameObject()->name + ".Update"); }
};
RR_REGISTER(Ticker) {}

// Takes Update from Ticker and adds a physics call of its own.
class FixedTicker : public Ticker {
    RR_COMPONENT(FixedTicker, Ticker)
public:
    void FixedUpdate() override { Record(gameObject()->name + ".FixedUpdate"); }
};
RR_REGISTER(FixedTicker) {}

// Overrides out of reach of the class table's check.
class Hidden : public MonoBehaviour {
    RR_COMPONENT(Hidden, MonoBehaviour)
private:
    void LateUpdate() override { Record(gameObject()->name + ".LateUpdate"); }
};
RR_REGISTER(Hidden) {}

struct Marker {
    virtual ~Marker() = default;
};
class Marked : public Plain, public Marker {
    RR_COMPONENT(Marked, Plain)
};
RR_REGISTER(Marked) {}

TEST_F(ClassTables, FrameCallsFollowTheOverridesUpTheClassChain) {
    const struct {
        const char* name;
        unsigned calls;
    } cases[] = {
        {"Plain", 0},
        {"Ticker", kCallsUpdate},
        {"FixedTicker", kCallsUpdate | kCallsFixedUpdate},
        {"Hidden", kCallsLateUpdate},
        {"Marked", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassInfo* info = FindClass(c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->frameCalls, c.calls);
    }
}

TEST_F(ClassTables, TheWorldCallsEveryOverrideOnceAFrame) {
    GameObject::Create("plain")->AddComponent<Plain>();
    GameObject::Create("ticker")->AddComponent<Ticker>();
    GameObject::Create("fixed")->AddComponent<FixedTicker>();
    GameObject::Create("hidden")->AddComponent<Hidden>();
    RunFrames(1, 0.02);  // Start
    Events().clear();
    RunFrames(1, 0.02);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"fixed.FixedUpdate", "ticker.Update", "fixed.Update",
                                                      "hidden.LateUpdate"}));
}

TEST_F(ClassTables, LookupByTypeMatchesBasesAndInterfaces) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Ticker>();
    auto* fixed = go->AddComponent<FixedTicker>();
    auto* marked = go->AddComponent<Marked>();

    EXPECT_EQ(go->GetComponent<FixedTicker>(), fixed);
    EXPECT_EQ(go->GetComponents<Ticker>().size(), 2u);  // the Ticker and the FixedTicker
    EXPECT_EQ(go->GetComponent<Marked>(), marked);
    EXPECT_EQ(go->GetComponents<Plain>(), std::vector<Plain*>{marked});
    EXPECT_EQ(go->GetComponent<Marker>(), static_cast<Marker*>(marked));  // not a component class
    EXPECT_EQ(go->GetComponents<MonoBehaviour>().size(), 3u);
    EXPECT_EQ(go->GetComponent<Hidden>(), nullptr);
}

}  // namespace
}  // namespace engine::test
