#include "engine/physics/broadphase.h"

#include <algorithm>

namespace engine::detail {

void MovedBoxBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDispatcher* dispatcher) {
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
    pairsWith(m_sets[FIXED_SET], leaf);
    pairsWith(m_sets[DYNAMIC_SET], leaf);
}

void MovedBoxBroadphase::pairsWith(const btDbvt& tree, const btDbvtNode* leaf) {
    if (!tree.m_root || !leaf) return;
    // A walk never holds more than the tree's height plus one nodes, and no tree is higher
    // than it has leaves.
    const size_t room = size_t(tree.m_leaves) + 2;
    if (stack_.size() < room) stack_.resize(std::max<size_t>(room, 64));
    const btDbvtNode** stack = stack_.data();
    const btDbvtVolume& box = leaf->volume;
    size_t depth = 0;
    stack[depth++] = tree.m_root;
    while (depth) {
        const btDbvtNode* n = stack[--depth];
        if (n == leaf || !Intersect(n->volume, box)) continue;
        if (n->isinternal()) {
            stack[depth++] = n->childs[0];
            stack[depth++] = n->childs[1];
            continue;
        }
        m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), static_cast<btDbvtProxy*>(leaf->data));
        ++m_newpairs;
    }
}

}  // namespace engine::detail
