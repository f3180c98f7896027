// Track geometry: where each kind of segment leads, and trains following a curve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_test_support.h"

namespace {
using namespace engine;
using namespace physics_test;

class TrackTest : public PhysicsTest {};

bool Near(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) { return glm::length(a - b) < tol; }

// The train's momentum uses the direction alone; it must be the pose's own, to the bit, on every
// kind of segment, before its start, along it and past its end.
TEST_F(TrackTest, ForwardAtIsThePosesForwardExactly) {
    TrackGraph* g = Track();
    TrackSegment* segments[] = {
        g->AddStraight("S", {0, 0, 0}, {0, 3, 40}),
        g->AddStraight("Zero", {1, 0, 1}, {1, 0, 1}),
        g->AddArc("R", {0, 0, 0}, {0.3f, 0, 1}, 10, 90),
        g->AddArc("L", {0, 0, 0}, {0, 0, 1}, 25, -135),
        g->AddCurve("C", {0, 0, 0}, {0, 0, 1}, {10, 2, 30}, {1, 0, 0}),
    };
    for (TrackSegment* s : segments) {
        SCOPED_TRACE(s->gameObject()->name);
        for (float f : {-0.5f, -0.01f, 0.0f, 0.013f, 0.25f, 0.5f, 0.77f, 1.0f, 1.2f}) {
            const float d = s->length() > 0 ? f * s->length() : f * 10;
            const glm::vec3 want = s->PoseAt(d).forward;
            const glm::vec3 got = s->ForwardAt(d);
            EXPECT_EQ(got.x, want.x) << d;
            EXPECT_EQ(got.y, want.y) << d;
            EXPECT_EQ(got.z, want.z) << d;
        }
    }
}

// A segment given another's fields before it is ever asked anything: what a segment that keeps
// nothing between queries would answer.
TrackSegment* Unasked(TrackGraph& g, const TrackSegment& like) {
    TrackSegment* s = GameObject::Create("Fresh", g.transform())->AddComponent<TrackSegment>();
    s->shape = like.shape;
    s->start = like.start;
    s->startDirection = like.startDirection;
    s->end = like.end;
    s->endDirection = like.endDirection;
    s->radius = like.radius;
    s->angle = like.angle;
    s->Rebuild();
    return s;
}

// An arc keeps its start heading and centre between queries; a field written since must show at
// the next one, exactly as on an arc made with that field.
TEST_F(TrackTest, ArcFieldsWrittenAfterAQueryTakeEffect) {
    struct Case {
        const char* name;
        void (*edit)(TrackSegment&);
    };
    const Case cases[] = {
        {"start", [](TrackSegment& s) { s.start = {4, 1, -2}; }},
        {"direction", [](TrackSegment& s) { s.startDirection = {1, 0, 0.2f}; }},
        {"direction's zero sign", [](TrackSegment& s) { s.startDirection = {-0.0f, 0, -1}; }},
        {"radius", [](TrackSegment& s) { s.radius = 37; }},
        {"turn", [](TrackSegment& s) { s.angle = -s.angle; }},
    };
    TrackGraph* g = Track();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackSegment* used = g->AddArc("Used", {0, 0, 0}, {0.0f, 0, -1}, 20, 60);
        (void)used->PoseAt(5);
        c.edit(*used);
        used->Rebuild();
        TrackSegment* fresh = Unasked(*g, *used);
        for (float d : {0.0f, 3.0f, 11.5f, 40.0f}) {
            const TrackPose a = used->PoseAt(d), b = fresh->PoseAt(d);
            EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0) << d;
            EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation), 0) << d;
        }
    }
}

bool SameBits(const TrackPose& a, const TrackPose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.forward, &b.forward, sizeof a.forward) == 0 && std::memcmp(&a.up, &b.up, sizeof a.up) == 0 &&
           std::memcmp(&a.right, &b.right, sizeof a.right) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

// A segment keeps the frame of the last direction it was asked for; whatever was asked before
// (other distances, the bare direction, an edit since), every pose is the one a segment never
// asked anything gives.
TEST_F(TrackTest, PosesDoNotDependOnWhatWasAskedBefore) {
    struct Case {
        const char* name;
        TrackSegment* (*make)(TrackGraph&, const char*);
        void (*edit)(TrackSegment&);
    };
    const Case cases[] = {
        {"sloped straight", [](TrackGraph& g, const char* n) { return g.AddStraight(n, {0, 0, 0}, {0, 3, 40}); },
         [](TrackSegment& s) { s.end = {5, -2, 30}; }},
        {"level straight", [](TrackGraph& g, const char* n) { return g.AddStraight(n, {2, 1, 0}, {-30, 1, -4}); },
         [](TrackSegment& s) { s.end = {-30, 1, 4}; }},
        {"straight, start moved", [](TrackGraph& g, const char* n) { return g.AddStraight(n, {2, 1, 0}, {-30, 1, -4}); },
         [](TrackSegment& s) { s.start = {0, 0, 3}; }},
        {"zero-length straight, turned", [](TrackGraph& g, const char* n) { return g.AddStraight(n, {1, 0, 1}, {1, 0, 1}); },
         [](TrackSegment& s) { s.startDirection = {1, 0, 0}; }},
        {"arc", [](TrackGraph& g, const char* n) { return g.AddArc(n, {0, 0, 0}, {0.3f, 0, 1}, 10, 90); },
         [](TrackSegment& s) { s.radius = 14; }},
        {"curve", [](TrackGraph& g, const char* n) { return g.AddCurve(n, {0, 0, 0}, {0, 0, 1}, {10, 2, 30}, {1, 0, 0}); },
         [](TrackSegment& s) { s.end = {-6, 0, 20}; }},
    };
    TrackGraph* g = Track();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackSegment* used = c.make(*g, "Used");
        const float len = used->length();
        const float order[] = {0.5f, 0.5f, -0.2f, 0.1f, 1.3f, 0.1f, 0.9f, 0.0f, 1.0f, 0.5f};
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {  // an edit between queries
                c.edit(*used);
                used->Rebuild();
            }
            for (float f : order) {
                const float d = f * len;
                (void)used->ForwardAt(d * 0.7f);
                const TrackPose got = used->PoseAt(d);
                TrackSegment* fresh = Unasked(*g, *used);
                EXPECT_TRUE(SameBits(got, fresh->PoseAt(d))) << "round " << round << " at " << d;
                const glm::vec3 fwd = used->ForwardAt(d);
                EXPECT_EQ(std::memcmp(&fwd, &got.forward, sizeof fwd), 0) << d;
                fresh->gameObject()->SetActive(false);
            }
        }
    }
}

// On a level heading the frame keeps the world's vertical as up: exactly what removing the
// heading's share from the vertical and normalising gives, for every heading an arc takes.
TEST_F(TrackTest, LevelHeadingsKeepTheVerticalExactly) {
    TrackGraph* g = Track();
    std::vector<glm::vec3> starts = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {-0.0f, 0, -1}, {-1, 0, -0.0f}};
    for (int i = 0; i < 64; ++i) starts.push_back({std::sin(i * 0.1f), 0, std::cos(i * 0.1f)});
    for (const glm::vec3& dir : starts) {
        TrackSegment* arc = g->AddArc("A", {0, 0, 0}, dir, 30, dir.x >= 0 ? 90.0f : -120.0f);
        for (float d : {0.0f, 1.7f, 9.0f, 23.3f}) {
            const TrackPose p = arc->PoseAt(d);
            const glm::vec3 worldUp(0, 1, 0);
            glm::vec3 up = worldUp - p.forward * glm::dot(p.forward, worldUp);
            up = up / glm::length(up);
            EXPECT_EQ(std::memcmp(&up, &p.up, sizeof up), 0) << dir.x << "," << dir.z << " at " << d;
            const glm::vec3 right = glm::cross(up, p.forward);
            EXPECT_EQ(std::memcmp(&right, &p.right, sizeof right), 0);
        }
        arc->gameObject()->SetActive(false);
    }
}

TEST_F(TrackTest, SegmentsEndWhereTheirShapeSays) {
    TrackGraph* g = Track();
    struct Case {
        const char* name;
        TrackSegment* segment;
        float length;
        glm::vec3 end, endForward;
    };
    const float quarter = 3.14159265f * 10 / 2;
    const Case cases[] = {
        {"straight", g->AddStraight("S", {0, 0, 0}, {0, 3, 40}), std::sqrt(1609.0f), {0, 3, 40}, glm::normalize(glm::vec3(0, 3, 40))},
        {"arc right", g->AddArc("R", {0, 0, 0}, {0, 0, 1}, 10, 90), quarter, {10, 0, 10}, {1, 0, 0}},
        {"arc left", g->AddArc("L", {0, 0, 0}, {0, 0, 1}, 10, -90), quarter, {-10, 0, 10}, {-1, 0, 0}},
        {"curve", g->AddCurve("C", {0, 0, 0}, {0, 0, 1}, {10, 0, 10}, {1, 0, 0}), -1, {10, 0, 10}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.length > 0) {
            EXPECT_NEAR(c.segment->length(), c.length, 1e-3f);
        }
        const TrackPose end = c.segment->PoseAt(c.segment->length());
        EXPECT_TRUE(Near(end.position, c.end, 0.02f)) << end.position.x << " " << end.position.z;
        EXPECT_TRUE(Near(end.forward, c.endForward, 0.02f));
        EXPECT_NEAR(glm::dot(end.right, end.forward), 0.0f, 1e-5f);
        EXPECT_TRUE(Near(end.rotation * glm::vec3(0, 0, 1), end.forward));
        // Past the end the line carries straight on.
        EXPECT_TRUE(Near(c.segment->PoseAt(c.segment->length() + 2).position, end.position + 2.0f * end.forward, 0.02f));
        // The rail collider lies along the centreline.
        const TrackPose mid = c.segment->PoseAt(c.segment->length() * 0.5f);
        bool found = false;
        for (const RaycastHit& hit : Physics::RaycastAll(Ray{mid.position + glm::vec3(0, 2, 0), {0, -1, 0}})) {
            if (hit.collider->gameObject() != c.segment->gameObject()) continue;  // segments cross here
            found = true;
            EXPECT_NEAR(hit.point.y, mid.position.y, 0.05f);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(TrackTest, TrainFollowsACurveWithItsWheelsOnTheCentreline) {
    TrackGraph* g = Track();
    TrackSegment* in = g->AddStraight("In", {0, 0, -20}, {0, 0, 0});
    TrackSegment* curve = g->AddCurve("Curve", {0, 0, 0}, {0, 0, 1}, {30, 0, 30}, {1, 0, 0});
    TrackSegment* out = g->AddStraight("Out", {30, 0, 30}, {200, 0, 30});
    TrackGraph::Connect(in, curve);
    TrackGraph::Connect(curve, out);
    Train t = MakeTrain(in, 2);
    t.driver->torque = 2;
    while (t.rail->leadSegment() != out && Time::time() < 30) {
        Steps(1);
        for (Rigidbody* w : t.wheels) EXPECT_NEAR(w->transform()->position().y, 0.5f, 1e-4f);
    }
    ASSERT_EQ(t.rail->leadSegment(), out);
    Run(3.0);
    // Every body now runs along +X, as the line does.
    for (Rigidbody* rb : t.root->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_NEAR(rb->transform()->position().z, 30, 0.9f);
        EXPECT_GT(rb->velocity().x, 0.0f);
        EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    }
}

TEST_F(TrackTest, CapsuleWheelsRollOnTheirRadius) {
    TrackSegment* line = Track()->AddStraight("Line", {0, 0, 0}, {0, 0, 200});
    TrainOptions options;
    options.angularDrag = 0;
    Train t = MakeTrain(line, 5, options);
    for (Rigidbody* w : t.wheels) {
        Destroy(w->GetComponent<SphereCollider>());
        auto* cap = w->gameObject()->AddComponent<CapsuleCollider>();
        cap->direction = 0;
        cap->radius = 0.5f;
        cap->height = 0.4f;  // shorter than its diameter: a disc-like wheel
    }
    t.driver->torque = 2;
    Run(1.0);
    for (Rigidbody* w : t.wheels) EXPECT_NEAR(w->angularVelocity().x * 0.5f, t.rail->speed(), 1e-4f);
    // A solid cylinder wheel: I = m r^2 / 2 about its axle.
    EXPECT_NEAR(t.wheels[0]->inertiaTensor().x, 0.8f * 0.25f / 2, 1e-4f);
    EXPECT_GT(t.rail->speed(), 1.0f);
}

}  // namespace
