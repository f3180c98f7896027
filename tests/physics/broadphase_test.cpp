// The world's broadphase against Bullet's own: fed the same boxes and moves, it holds the same
// pairs in the same order after every step, and counts the same new pairs.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/broadphase.h"

namespace {

using engine::detail::MovedBoxBroadphase;

struct Box {
    btVector3 min, max;
};

std::vector<std::pair<int, int>> PairsOf(btBroadphaseInterface& bp) {
    std::vector<std::pair<int, int>> out;
    const btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return out;
}

TEST(BroadphaseTest, FindsBulletsPairsInBulletsOrder) {
    struct Case {
        const char* name;
        int boxes;
        float spread;   // boxes placed within +-spread
        float step;     // how far a moving box goes per step
        int moving;     // boxes moved per step
    };
    const Case cases[] = {
        {"a few boxes, crowded", 12, 6, 0.3f, 4},
        {"a train through scenery", 120, 200, 0.4f, 5},
        {"small moves inside the margin", 60, 40, 0.01f, 20},
        {"everything jumps", 40, 30, 8.0f, 40},
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btDbvtBroadphase bullet;
        MovedBoxBroadphase ours;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-c.spread, c.spread), size(0.2f, 4.0f), unit(-1, 1);
        std::vector<Box> boxes;
        std::vector<btBroadphaseProxy*> a, b;
        auto add = [&](const Box& box) {
            boxes.push_back(box);
            a.push_back(bullet.createProxy(box.min, box.max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
            b.push_back(ours.createProxy(box.min, box.max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
        };
        for (int i = 0; i < c.boxes; ++i) {
            const btVector3 p(at(rng), at(rng) * 0.1f, at(rng));
            const btVector3 h(size(rng), size(rng), i % 10 == 0 ? c.spread : size(rng));  // some long ones
            add({p - h, p + h});
        }
        size_t most = 0;  // the case holds pairs at some point
        for (int step = 0; step < 300; ++step) {
            for (int k = 0; k < c.moving; ++k) {
                const size_t i = size_t(rng() % boxes.size());
                const btVector3 d = btVector3(unit(rng), unit(rng) * 0.2f, unit(rng)) * c.step;
                boxes[i].min += d;
                boxes[i].max += d;
                bullet.setAabb(a[i], boxes[i].min, boxes[i].max, &dispatcher);
                ours.setAabb(b[i], boxes[i].min, boxes[i].max, &dispatcher);
            }
            if (step % 50 == 25) {  // one goes, another comes
                const size_t i = size_t(rng() % boxes.size());
                bullet.destroyProxy(a[i], &dispatcher);
                ours.destroyProxy(b[i], &dispatcher);
                a.erase(a.begin() + long(i));
                b.erase(b.begin() + long(i));
                boxes.erase(boxes.begin() + long(i));
                const btVector3 p(at(rng), 0, at(rng));
                add({p - btVector3(1, 1, 1), p + btVector3(1, 1, 1)});
            }
            ASSERT_EQ(ours.m_newpairs, bullet.m_newpairs) << "step " << step;
            ASSERT_EQ(ours.m_needcleanup, bullet.m_needcleanup) << "step " << step;
            bullet.calculateOverlappingPairs(&dispatcher);
            ours.calculateOverlappingPairs(&dispatcher);
            ASSERT_EQ(PairsOf(ours), PairsOf(bullet)) << "step " << step;
            most = std::max(most, PairsOf(ours).size());
        }
        EXPECT_GT(most, 1u);
        for (size_t i = 0; i < a.size(); ++i) {
            bullet.destroyProxy(a[i], &dispatcher);
            ours.destroyProxy(b[i], &dispatcher);
        }
    }
}

}  // namespace
