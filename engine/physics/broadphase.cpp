#include "engine/physics/broadphase.h"

#include <algorithm>

namespace engine::detail {

void MovedBoxBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDispatcher* dispatcher) {
    // A box of the still tree that is updated leaves that tree.
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++stillGeneration_;
    if (m_deferedcollide) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's update with its pair search held back; whether it would have searched shows
    // in the clean-up flag it raises exactly then.
    const bool cleanup = m_needcleanup;
    m_needcleanup = false;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    const bool search = m_needcleanup;
    m_needcleanup = cleanup || search;
    if (!search) return;
    const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
    if (!leaf) return;
    pairsWithStill(proxy, leaf);
    pairsWith(m_sets[DYNAMIC_SET], leaf);
}

void MovedBoxBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet's pass moves boxes that stood still long enough into the still tree and reshapes
    // that tree a little at a time: either shows in its leaf count or its reshaping counter.
    const int leaves = m_sets[FIXED_SET].m_leaves;
    const unsigned reshaped = m_sets[FIXED_SET].m_opath;
    const btDbvtNode* root = m_sets[FIXED_SET].m_root;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (leaves != m_sets[FIXED_SET].m_leaves || reshaped != m_sets[FIXED_SET].m_opath || root != m_sets[FIXED_SET].m_root)
        ++stillGeneration_;
}

void MovedBoxBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++stillGeneration_;
    near_.erase(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void MovedBoxBroadphase::resetPool(btDispatcher* dispatcher) {
    ++stillGeneration_;
    near_.clear();
    btDbvtBroadphase::resetPool(dispatcher);
}

template <class Found>
void MovedBoxBroadphase::walk(const btDbvt& tree, const btDbvtVolume& box, const btDbvtNode* skip, Found&& found) {
    if (!tree.m_root) return;
    // A walk never holds more than the tree's height plus one nodes, and no tree is higher
    // than it has leaves. The last child is taken first, as in Bullet's walk.
    const size_t room = size_t(tree.m_leaves) + 2;
    if (stack_.size() < room) stack_.resize(std::max<size_t>(room, 64));
    const btDbvtNode** stack = stack_.data();
    size_t depth = 0;
    stack[depth++] = tree.m_root;
    while (depth) {
        const btDbvtNode* n = stack[--depth];
        if (n == skip || !Intersect(n->volume, box)) continue;
        if (n->isinternal()) {
            stack[depth++] = n->childs[0];
            stack[depth++] = n->childs[1];
            continue;
        }
        found(n);
    }
}

void MovedBoxBroadphase::pairsWith(const btDbvt& tree, const btDbvtNode* leaf) {
    walk(tree, leaf->volume, leaf, [&](const btDbvtNode* n) {
        m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), static_cast<btDbvtProxy*>(leaf->data));
        ++m_newpairs;
    });
}

// A leaf meeting the box meets every box around it, and a walk reaches the leaves it finds in
// the tree's order whatever the box: so the leaves meeting the box, in the listed order, are
// those a walk against the box itself would find, in its order.
void MovedBoxBroadphase::pairsWithStill(const btBroadphaseProxy* proxy, const btDbvtNode* leaf) {
    const btDbvtVolume& box = leaf->volume;
    Near& near = near_[proxy];
    if (near.generation != stillGeneration_ || !near.region.Contain(box)) {
        const btVector3 reach(kReach, kReach, kReach);
        near.region = btDbvtVolume::FromMM(box.Mins() - reach, box.Maxs() + reach);
        near.leaves.clear();
        walk(m_sets[FIXED_SET], near.region, nullptr, [&](const btDbvtNode* n) { near.leaves.push_back(n); });
        near.generation = stillGeneration_;
    }
    for (const btDbvtNode* n : near.leaves) {
        if (!Intersect(n->volume, box)) continue;
        m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), static_cast<btDbvtProxy*>(leaf->data));
        ++m_newpairs;
    }
}

}  // namespace engine::detail
