// Transform: parenting, Euler angles, LookAt and point conversions.
#include <glm/gtc/epsilon.hpp>

#include <cstring>

#include "tests/core/core_test_support.h"

namespace engine::test {
namespace {

using Transforms = CoreTest;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

Transform* make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }

TEST_F(Transforms, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    Transform* parent = make("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});

    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "world position stays" : "local values stay");
        Transform* t = make("t");
        t->SetPosition({1, 2, 3});
        t->SetEulerAngles({0, 30, 0});
        t->SetParent(parent, keep);
        EXPECT_EQ(t->parent(), parent);
        if (keep) {
            EXPECT_TRUE(Near(t->position(), {1, 2, 3}));
            EXPECT_TRUE(Near(t->eulerAngles(), {0, 30, 0}));
            EXPECT_TRUE(Near(t->lossyScale(), {1, 1, 1}));
            EXPECT_TRUE(Near(t->localScale(), {0.5f, 0.5f, 0.5f}));
        } else {
            EXPECT_TRUE(Near(t->localPosition(), {1, 2, 3}));
            // Rotated a quarter turn about Y and doubled: local +X points to world -Z.
            EXPECT_TRUE(Near(t->position(), {10 + 2 * 3, 4, -2 * 1}));
            EXPECT_TRUE(Near(t->eulerAngles(), {0, 120, 0}));
        }
        t->SetParent(nullptr, true);
        EXPECT_EQ(parent->childCount(), 0);
        EXPECT_TRUE(Near(t->localPosition(), keep ? glm::vec3(1, 2, 3) : glm::vec3(16, 4, -2)));
    }
}

TEST_F(Transforms, ParentCannotBecomeItsOwnDescendant) {
    Transform* a = make("a");
    Transform* b = make("b", a);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(LoggedError("SetParent"));
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 0, 0}, {0, 0, 170}, {300, 200, 100}, {80, 350, 5}};
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(::testing::PrintToString(e));
        Transform* t = make("t");
        t->SetEulerAngles(e);
        EXPECT_TRUE(Near(t->eulerAngles(), e, 1e-3f));
        EXPECT_TRUE(SameRotation(QuaternionEuler(t->eulerAngles()), t->rotation()));
    }
    // Angles outside the canonical range come back as another triple for the same rotation.
    for (const glm::vec3& e : {glm::vec3(-30, -45, 0), glm::vec3(120, 0, 0), glm::vec3(90, 30, 0)}) {
        SCOPED_TRACE(::testing::PrintToString(e));
        const glm::vec3 back = QuaternionToEuler(QuaternionEuler(e));
        EXPECT_TRUE(SameRotation(QuaternionEuler(back), QuaternionEuler(e)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Rotations apply about Z, then X, then Y.
    Transform* t = make("t");
    t->SetEulerAngles({90, 90, 0});
    EXPECT_TRUE(Near(t->forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(t->up(), {1, 0, 0}));
}

TEST_F(Transforms, LookAtTurnsForwardTowardsTheTarget) {
    const struct {
        glm::vec3 from, target, forward, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, 1}, {1, 1, -4}, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 0}, {1, 1, 0}, glm::normalize(glm::vec3(1, 1, 0)), glm::normalize(glm::vec3(-1, 1, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.target));
        Transform* t = make("t");
        t->SetPosition(c.from);
        t->LookAt(c.target);
        EXPECT_TRUE(Near(t->forward(), c.forward));
        EXPECT_TRUE(Near(t->up(), c.up));
        EXPECT_TRUE(Near(glm::cross(t->up(), t->forward()), t->right())) << "right = up x forward";
    }
    Transform* t = make("straight up");
    t->LookAt(glm::vec3(0, 10, 0));
    EXPECT_TRUE(Near(t->forward(), {0, 1, 0}));
    Transform* child = make("child", make("turned"));
    child->parent()->SetEulerAngles({0, 90, 0});
    child->LookAt(glm::vec3(0, 0, 10));
    EXPECT_TRUE(Near(child->forward(), {0, 0, 1}));
}

TEST_F(Transforms, PointsConvertBetweenLocalAndWorld) {
    Transform* parent = make("parent");
    parent->SetPosition({0, 0, 10});
    parent->SetEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = make("child", parent);
    child->SetLocalPosition({1, 0, 0});

    EXPECT_TRUE(Near(child->position(), {0, 2, 10}));
    EXPECT_TRUE(Near(child->TransformPoint({1, 0, 0}), {0, 4, 10}));
    EXPECT_TRUE(Near(child->TransformDirection({1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(child->TransformVector({1, 0, 0}), {0, 2, 0}));
    const glm::vec3 p{3, -4, 5};
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p));
    EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(p)), p));

    // Moving the parent moves the cached world placement of the child.
    parent->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->position(), {0, 2, 0}));
    child->SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(child->position(), {5, 5, 5}));
    EXPECT_TRUE(Near(child->localPosition(), {2.5f, -2.5f, 2.5f}));
}

TEST_F(Transforms, CachedWorldPlacementAndVersionsFollowEveryChange) {
    Transform* root = make("root");
    Transform* mid = make("mid", root);
    Transform* leaf = make("leaf", mid);
    leaf->SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(leaf->position(), {0, 0, 1}));  // reads fill the caches

    const unsigned leafBelowRoot = leaf->versionBelow(root);
    const unsigned leafVersion = leaf->version();
    root->SetPositionAndRotation({5, 0, 0}, QuaternionEuler({0, 90, 0}));
    EXPECT_TRUE(Near(leaf->position(), {6, 0, 0}));
    EXPECT_TRUE(SameRotation(leaf->rotation(), QuaternionEuler({0, 90, 0})));
    EXPECT_NE(leaf->version(), leafVersion);
    EXPECT_EQ(leaf->versionBelow(root), leafBelowRoot);  // moved with root, not relative to it

    mid->SetLocalRotation(QuaternionEuler({0, 90, 0}));
    EXPECT_TRUE(SameRotation(leaf->rotation(), QuaternionEuler({0, 180, 0})));
    EXPECT_TRUE(Near(leaf->position(), {5, 0, -1}));
    EXPECT_NE(leaf->versionBelow(root), leafBelowRoot);

    const unsigned leafBelowMid = leaf->versionBelow(mid);
    leaf->SetParent(root);  // keeps its world placement, under a new parent
    EXPECT_TRUE(Near(leaf->position(), {5, 0, -1}));
    EXPECT_TRUE(SameRotation(leaf->rotation(), QuaternionEuler({0, 180, 0})));
    EXPECT_NE(leaf->versionBelow(root), leafBelowMid);
    mid->SetLocalRotation(glm::quat(1, 0, 0, 0));  // no longer its parent
    EXPECT_TRUE(Near(leaf->position(), {5, 0, -1}));
}


// World placements under a parent go through the parent's inverse world matrix and rotation,
// kept between uses; after any change above, they are exactly the inverses as they now are.
TEST_F(Transforms, PlacementsUnderAParentFollowEveryChangeAbove) {
    struct Case {
        const char* name;
        void (*change)(Transform* grand, Transform* parent, Transform* other);
    };
    const Case cases[] = {
        {"parent moved", [](Transform*, Transform* p, Transform*) { p->SetPosition({3, -1, 7}); }},
        {"parent turned", [](Transform*, Transform* p, Transform*) { p->SetLocalRotation(QuaternionEuler({10, 70, 0})); }},
        {"parent scaled", [](Transform*, Transform* p, Transform*) { p->SetLocalScale({1, 3, 0.5f}); }},
        {"grandparent moved", [](Transform* g, Transform*, Transform*) { g->SetPositionAndRotation({0, 4, 0}, QuaternionEuler({0, 0, 30})); }},
        {"parent re-parented", [](Transform*, Transform* p, Transform* o) { p->SetParent(o, false); }},
        {"parent let go", [](Transform*, Transform* p, Transform*) { p->SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* grand = make("grand");
        grand->SetPosition({1, 2, 3});
        Transform* other = make("other");
        other->SetPositionAndRotation({-5, 0, 2}, QuaternionEuler({0, 45, 0}));
        other->SetLocalScale({2, 2, 2});
        Transform* parent = make("parent", grand);
        parent->SetLocalPosition({0, 0, 10});
        Transform* child = make("child", parent);
        child->SetPositionAndRotation({1, 1, 1}, QuaternionEuler({0, 10, 0}));  // the parent's inverses are now known
        (void)parent->InverseTransformPoint({0, 0, 0});
        c.change(grand, parent, other);
        const glm::vec3 p{4, -2, 9};
        child->SetPosition(p);
        const glm::mat4 fresh = glm::inverse(parent->localToWorldMatrix());
        const glm::vec3 want = glm::vec3(fresh * glm::vec4(p, 1.0f));
        const glm::vec3 got = child->localPosition();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << ::testing::PrintToString(got) << " vs " << ::testing::PrintToString(want);
        EXPECT_TRUE(Near(child->position(), p, 1e-3f));
        const glm::vec3 back = parent->InverseTransformPoint(p);
        EXPECT_EQ(std::memcmp(&back, &want, sizeof back), 0);
        const glm::quat q = QuaternionEuler({20, -35, 5});
        child->SetRotation(q);
        const glm::quat wantRot = glm::normalize(glm::inverse(parent->rotation()) * q);
        const glm::quat gotRot = child->localRotation();
        EXPECT_EQ(std::memcmp(&gotRot, &wantRot, sizeof gotRot), 0);
    }
}

}  // namespace
}  // namespace engine::test
