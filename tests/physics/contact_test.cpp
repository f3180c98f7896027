// Trigger and collision callbacks: who hears them, in what order, and what a callback may do.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_support.h"

namespace {
using namespace engine;
using namespace physics_test;

// Does something to the scene from inside its first trigger or collision callback.
class Meddler : public MonoBehaviour {
    RR_COMPONENT(Meddler, MonoBehaviour)
public:
    std::function<void(Meddler&, Collider*)> onTrigger;
    std::function<void(Meddler&, const Collision&)> onCollision;
    void OnTriggerEnter(Collider* other) override {
        if (auto f = std::exchange(onTrigger, nullptr)) f(*this, other);
    }
    void OnCollisionEnter(const Collision& c) override {
        if (auto f = std::exchange(onCollision, nullptr)) f(*this, c);
    }
};
RR_REGISTER(Meddler) {}

class ContactTest : public PhysicsTest {};

// A ball dropped through a trigger volume on the way to the floor.
struct Drop {
    GameObject* trigger;
    GameObject* ball;
    Rigidbody* rb;
};
Drop DropThroughTrigger() {
    Drop d;
    d.trigger = PhysicsTest::Box("Zone", {0, 5, 0}, {4, 1, 4}, true);
    d.trigger->AddComponent<Recorder>();
    d.ball = PhysicsTest::Sphere("Ball", {0, 8, 0}, 0.25f);
    d.rb = d.ball->AddComponent<Rigidbody>();
    d.ball->AddComponent<Recorder>();
    return d;
}

TEST_F(ContactTest, TriggerEnterStayExitFireOnceEachInOrderOnBothSides) {
    DropThroughTrigger();
    Run(1.5);
    const auto events = TakeEvents();
    for (const std::string who : {"Zone", "Ball"}) {
        SCOPED_TRACE(who);
        std::vector<std::string> mine;
        for (const auto& e : events)
            if (e.rfind(who + ".", 0) == 0) mine.push_back(e.substr(e.find('.') + 1, e.find(':') - e.find('.') - 1));
        ASSERT_GE(mine.size(), 3u);
        EXPECT_EQ(mine.front(), "TriggerEnter");
        EXPECT_EQ(mine.back(), "TriggerExit");
        EXPECT_EQ(std::count(mine.begin(), mine.end(), "TriggerEnter"), 1);
        EXPECT_EQ(std::count(mine.begin(), mine.end(), "TriggerExit"), 1);
        EXPECT_EQ(std::count(mine.begin(), mine.end(), "TriggerStay"), long(mine.size()) - 2);
    }
    EXPECT_EQ(CountEvents(events, "Zone.TriggerEnter:Ball"), 1);
    EXPECT_EQ(CountEvents(events, "Ball.TriggerEnter:Zone"), 1);
}

TEST_F(ContactTest, TheBodysObjectHearsItsChildCollidersOnce) {
    GameObject* zone = Box("Zone", {0, 5, 0}, {4, 1, 4}, true);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 8, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<Recorder>()->logStay = false;
    Box("Part", {0, 8, 0}, {0.5f, 0.5f, 0.5f}, false, body->transform())->AddComponent<Recorder>()->logStay = false;
    zone->AddComponent<Recorder>()->logStay = false;
    Run(1.5);
    const auto events = TakeEvents();
    EXPECT_EQ(CountEvents(events, "Zone.TriggerEnter:Part"), 1);
    EXPECT_EQ(CountEvents(events, "Part.TriggerEnter:Zone"), 1);
    EXPECT_EQ(CountEvents(events, "Body.TriggerEnter:Zone"), 1);
    EXPECT_EQ(CountEvents(events, "Body.TriggerExit:Zone"), 1);
}

TEST_F(ContactTest, StaticTriggerAndStaticColliderStaySilent) {
    Box("Zone", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ContactTest, IgnoredLayersNeitherTouchNorTrigger) {
    struct Case {
        const char* name;
        int ballLayer, floorLayer;
        bool ignore;
        bool trigger;
        bool expectEvents;
    };
    const Case cases[] = {
        {"solid, default rules", 8, 0, false, false, true},
        {"solid, 0 ignores 8", 8, 0, true, false, false},
        {"trigger, default rules", 10, 0, false, true, true},
        {"trigger, 0 ignores 10", 10, 0, true, true, false},
        {"same layer kept", 8, 8, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        Physics::IgnoreLayerCollision(c.ballLayer, c.floorLayer, c.ignore);
        GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, c.trigger);
        floor->layer = c.floorLayer;
        floor->AddComponent<Recorder>();
        GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
        ball->layer = c.ballLayer;
        ball->AddComponent<Rigidbody>();
        Run(1.0);
        const auto events = TakeEvents();
        EXPECT_EQ(!events.empty(), c.expectEvents);
        // A solid floor that is not ignored holds the ball up; anything else lets it through.
        const bool held = !c.trigger && !c.ignore;
        EXPECT_EQ(ball->transform()->position().y > 0.8f, held) << ball->transform()->position().y;
        Physics::IgnoreLayerCollision(c.ballLayer, c.floorLayer, false);
    }
}

TEST_F(ContactTest, LayerRuleChangedWhileTouchingTakesEffect) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    floor->AddComponent<Recorder>()->logStay = false;
    GameObject* ball = Sphere("Ball", {0, 1.2f, 0}, 0.5f);
    ball->layer = 8;
    ball->AddComponent<Rigidbody>();
    Run(0.5);
    EXPECT_EQ(CountEvents(TakeEvents(), "Floor.CollisionEnter:Ball"), 1);
    Physics::IgnoreLayerCollision(0, 8);
    Run(1.0);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
}

TEST_F(ContactTest, ChangingTheSceneInsideACallbackIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Meddler&, Collider*)> act;
        bool zoneStillHearsTheBall;
    };
    const Case cases[] = {
        {"disable own trigger", [](Meddler& m, Collider*) { m.GetComponent<Collider>()->SetEnabled(false); }, false},
        {"deactivate own object", [](Meddler& m, Collider*) { m.gameObject()->SetActive(false); }, false},
        {"destroy the other object", [](Meddler&, Collider* other) { Destroy(other->gameObject()); }, false},
        {"disable the other collider", [](Meddler&, Collider* other) { other->SetEnabled(false); }, false},
        {"destroy own component", [](Meddler& m, Collider*) { Destroy(&m); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        Drop d = DropThroughTrigger();
        d.trigger->AddComponent<Meddler>()->onTrigger = c.act;
        Run(1.5);
        const auto events = TakeEvents();
        EXPECT_EQ(CountEvents(events, "Zone.TriggerEnter:Ball"), 1);
        // The contact ended with the change: no stay, and no exit from a side that went away.
        EXPECT_EQ(CountEvents(events, "Zone.TriggerStay:Ball") > 0, c.zoneStillHearsTheBall);
        EXPECT_EQ(CountEvents(events, "Zone.TriggerExit:Ball") > 0, c.zoneStillHearsTheBall);
    }
}

// A step made inside a delivery delivers its own events; the behaviours after the one that
// stepped still hear the event in progress.
TEST_F(ContactTest, AStepInsideADeliveryLeavesTheRestOfItWhole) {
    GameObject* zone = Box("Zone", {0, 5, 0}, {4, 1, 4}, true);
    zone->AddComponent<Recorder>();
    GameObject* ball = Sphere("Ball", {0, 8, 0}, 0.25f);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<Meddler>()->onTrigger = [](Meddler&, Collider*) { Physics::Simulate(0.02f); };
    ball->AddComponent<Recorder>();
    Run(1.5);
    const auto events = TakeEvents();
    EXPECT_EQ(CountEvents(events, "Ball.TriggerEnter:Zone"), 1);
    EXPECT_EQ(CountEvents(events, "Zone.TriggerEnter:Ball"), 1);
    EXPECT_EQ(CountEvents(events, "Ball.TriggerExit:Zone"), 1);
    EXPECT_GT(CountEvents(events, "Ball.TriggerStay:Zone"), 0);
}

TEST_F(ContactTest, ReenabledTriggerReportsANewEnter) {
    Drop d = DropThroughTrigger();
    d.rb->useGravity = false;
    d.ball->transform()->SetPosition({0, 5, 0});
    Steps(2);
    auto* zone = d.trigger->GetComponent<Collider>();
    zone->SetEnabled(false);
    Steps(2);
    zone->SetEnabled(true);
    Steps(2);
    const auto events = TakeEvents();
    EXPECT_EQ(CountEvents(events, "Zone.TriggerEnter:Ball"), 2);
    EXPECT_EQ(CountEvents(events, "Zone.TriggerExit:Ball"), 0);
}

TEST_F(ContactTest, CollisionCarriesContactsFromTheReceiversSide) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    ball->AddComponent<Rigidbody>();
    auto* ballRec = ball->AddComponent<Recorder>();
    Run(1.0);
    const auto events = TakeEvents();
    ASSERT_EQ(CountEvents(events, "Ball.CollisionEnter:Floor"), 1);
    ASSERT_EQ(CountEvents(events, "Floor.CollisionEnter:Ball"), 1);
    const Collision& onBall = ballRec->firstEnter;
    ASSERT_GT(onBall.contactCount(), 0);
    EXPECT_EQ(onBall.gameObject, floor);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(onBall.GetContact(0).normal.y, 0.9f);  // the floor pushes the ball up
    EXPECT_GT(onBall.relativeVelocity.y, 1.0f);     // the floor comes up at the falling ball
    const Collision& onFloor = floorRec->firstEnter;
    ASSERT_GT(onFloor.contactCount(), 0);
    EXPECT_LT(onFloor.GetContact(0).normal.y, -0.9f);
    EXPECT_EQ(onFloor.GetContact(0).otherCollider, ball->GetComponent<Collider>());
}

TEST_F(ContactTest, KinematicAgainstStaticIsSilentAndStopsNothing) {
    GameObject* mover = Box("Mover", {0, 0, -3}, {1, 1, 1});
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    Box("Wall", {0, 0, 0}, {1, 1, 1})->AddComponent<Recorder>();
    for (int i = 0; i < 30; ++i) {
        mover->transform()->SetPosition({0, 0, -3 + 0.2f * i});
        Steps(1);
    }
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ContactTest, RigidbodyAddedAtRunTimeMakesABodyFromTheNextStep) {
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 3.0f);
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeAll;
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 3.0f);
    rb->constraints = RigidbodyConstraints::None;
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 2.9f);
    Destroy(rb);
    Steps(1);
    const float y = crate->transform()->position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, y);
}

TEST_F(ContactTest, NoStepsAtTimeScaleZero) {
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    ball->AddComponent<Rigidbody>();
    Time::SetTimeScale(0);
    Run(1.0);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.0f);
    Time::SetTimeScale(1);
    Run(0.2);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
}

}  // namespace
