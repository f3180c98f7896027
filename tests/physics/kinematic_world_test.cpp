// A world whose only bodies are kinematic is stepped without integrating or solving anything.
// These check what that step must still keep up: the kinematic bodies' velocities, their
// trigger contacts, and a correct hand-over when a dynamic body comes and goes.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_support.h"

namespace {
using namespace engine;
using namespace physics_test;

class KinematicWorldTest : public PhysicsTest {};

constexpr float kPush = 0.1f;  // metres per fixed step: 5 m/s

// A kinematic box that game code moves along +x every step.
struct Pusher {
    GameObject* go;
    Rigidbody* rb;
    float x;
    void step() {
        x += kPush;
        go->transform()->SetPosition({x, 0, 0});
        PhysicsTest::Steps(1);
    }
};

Pusher MakePusher(float x) {
    GameObject* go = PhysicsTest::Box("Pusher", {x, 0, 0}, {1, 1, 1});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    go->AddComponent<Recorder>()->logStay = false;
    return {go, rb, x};
}

// Phases of one run: before, during and after a dynamic body shares the world.
TEST_F(KinematicWorldTest, VelocitiesAndTriggersCarryOverWhenADynamicBodyComesAndGoes) {
    Box("GateA", {2.0f, 0, 0}, {0.5f, 3, 3}, true)->AddComponent<Recorder>()->logStay = false;
    Box("GateB", {9.0f, 0, 0}, {0.5f, 3, 3}, true)->AddComponent<Recorder>()->logStay = false;
    Pusher p = MakePusher(0);
    Steps(1);

    // Kinematic only: the body's velocity is worked out from its moves; it passes gate A.
    for (int i = 0; i < 40; ++i) {
        p.step();
        if (i > 0) {
            EXPECT_NEAR(p.rb->velocity().x, kPush / kFixed, 1e-2f) << "step " << i;
            EXPECT_NEAR(p.rb->velocity().y, 0.0f, 1e-3f);
        }
    }
    const std::vector<std::string> first = TakeEvents();
    EXPECT_EQ(CountEvents(first, "GateA.TriggerEnter:Pusher"), 1);
    EXPECT_EQ(CountEvents(first, "GateA.TriggerExit:Pusher"), 1);
    EXPECT_EQ(CountEvents(first, "Pusher.TriggerEnter:GateA"), 1);

    // A free crate just ahead: the solver now runs and must see the pusher's true speed (from
    // its last two poses), not a jump from wherever it stood before the world had a body to solve.
    GameObject* crate = Box("Crate", {p.x + 1.3f, 0, 0}, {1, 1, 1});
    auto* crb = crate->AddComponent<Rigidbody>();
    crb->useGravity = false;
    crb->mass = 1;
    crate->AddComponent<Recorder>()->logStay = false;
    for (int i = 0; i < 15; ++i) p.step();
    EXPECT_GT(crb->velocity().x, 0.5f * kPush / kFixed);
    EXPECT_LT(crb->velocity().x, 2.0f * kPush / kFixed);
    EXPECT_LT(std::abs(crb->velocity().y), 1.0f);
    EXPECT_EQ(CountEvents(TakeEvents(), "Crate.CollisionEnter:Pusher"), 1);

    // The crate goes: kinematic only again; the pusher keeps its speed and reaches gate B.
    Destroy(crate);
    for (int i = 0; i < 50; ++i) {
        p.step();
        EXPECT_NEAR(p.rb->velocity().x, kPush / kFixed, 1e-2f) << "step " << i;
    }
    const std::vector<std::string> last = TakeEvents();
    EXPECT_EQ(CountEvents(last, "GateB.TriggerEnter:Pusher"), 1);
    EXPECT_EQ(CountEvents(last, "GateB.TriggerExit:Pusher"), 1);
    EXPECT_EQ(CountEvents(last, "GateA."), 0);
}

// A still kinematic body has no velocity, in either kind of step.
TEST_F(KinematicWorldTest, StandingStillReadsZero) {
    Pusher p = MakePusher(0);
    for (int i = 0; i < 5; ++i) p.step();
    Steps(3);
    EXPECT_NEAR(glm::length(p.rb->velocity()), 0.0f, 1e-4f);
}

}  // namespace
