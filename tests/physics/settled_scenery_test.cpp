// Static scenery that has been placed is left alone by later steps; every change that can reach
// it still does: a move of its own or of a parent, a new parent, a body above it, switching it
// off and on, and a field write it is told about.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_support.h"

namespace {
using namespace engine;
using namespace physics_test;

class SettledSceneryTest : public PhysicsTest {};

// Straight down through x = 10: the top of whatever lies there.
bool TopAt10(RaycastHit& hit) { return Physics::Raycast(Ray{{10, 50, 0}, {0, -1, 0}}, hit); }

TEST_F(SettledSceneryTest, EveryChangeThatReachesIt) {
    struct Case {
        const char* what;
        std::function<void(GameObject* holder, GameObject* box)> change;
        float top;        // where the ray down through x = 10 meets it afterwards
        bool withBody;    // it belongs to a body afterwards
    };
    const Case cases[] = {
        {"it moves", [](GameObject*, GameObject* box) { box->transform()->SetPosition({10, 0, 0}); }, 1, false},
        {"its parent moves", [](GameObject* holder, GameObject*) { holder->transform()->SetPosition({15, 3, 0}); }, 4,
         false},
        {"its parent turns",
         [](GameObject* holder, GameObject*) {
             holder->transform()->SetPosition({5, 0, 0});
             holder->transform()->SetEulerAngles({0, 180, 0});  // the block, 5 m to its left, swings to its right
         },
         1, false},
        {"it goes under another parent that then moves",
         [](GameObject*, GameObject* box) {
             GameObject* other = GameObject::Create("Other");
             box->transform()->SetParent(other->transform());
             Steps(1);
             other->transform()->SetPosition({15, 2, 0});
         },
         3, false},
        {"it is switched off, moved, switched on",
         [](GameObject*, GameObject* box) {
             box->GetComponent<BoxCollider>()->SetEnabled(false);
             Steps(1);
             box->transform()->SetPosition({10, 0, 0});
             Steps(1);
             box->GetComponent<BoxCollider>()->SetEnabled(true);
         },
         1, false},
        {"its size is written and it is told",
         [](GameObject*, GameObject* box) {
             box->transform()->SetPosition({10, 0, 0});
             Steps(2);
             auto* c = box->GetComponent<BoxCollider>();
             c->size = {2, 6, 2};
             c->Refresh();
         },
         3, false},
        {"a body is added above it",
         [](GameObject* holder, GameObject*) {
             auto* rb = holder->AddComponent<Rigidbody>();
             rb->isKinematic = true;
             holder->transform()->SetPosition({15, 0, 0});
         },
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        Physics::Install();
        GameObject* holder = GameObject::Create("Holder");
        GameObject* box = Box("Block", {-5, 0, 0}, {2, 2, 2}, false, holder->transform());
        Steps(3);  // placed, and settled
        RaycastHit hit;
        EXPECT_FALSE(TopAt10(hit)) << "nothing at x = 10 before the change";
        c.change(holder, box);
        Steps(1);
        ASSERT_TRUE(TopAt10(hit));
        EXPECT_EQ(hit.gameObject(), box);
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        EXPECT_EQ(hit.rigidbody() != nullptr, c.withBody);
        // And it settles again where it now is.
        Steps(3);
        ASSERT_TRUE(TopAt10(hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
    }
}

TEST_F(SettledSceneryTest, AFloorTakenAwayFromUnderABodyLetsItFall) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->mass = 1;
    Run(1.0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "resting on the floor";
    floor->transform()->SetPosition({100, -0.5f, 0});
    Run(1.0);
    EXPECT_LT(ball->transform()->position().y, -2.0f) << "the floor's move was seen";
}

}  // namespace
